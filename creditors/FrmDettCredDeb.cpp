/*
 * Shows one party's payment methods and, in choice mode, lets the caller pick one for a payment
 * order. Setup binds the party and opens a master query of methods; the assignment and payee
 * queries hang on it through m_methodsSource. Each scroll of that source runs rowChanged, which
 * refills the detail panels and keeps m_numPag on the current row. Applica and Chiudi record the
 * outcome in m_result and end in done, which closes the queries, so callers read only the members
 * afterwards. The constructor opens no query: Setup has to run before the dialog is shown.
 */
#include "creditors/FrmDettCredDeb.h"
#include "core/controls/CVMemo.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/controls/Captions.h"

#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "creditors/FrmDlgTipiPag.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace corvan::creditors {

namespace {
// Package of both the lock and the release function called in editMethod.
const QString kPkg = QStringLiteral("pkGestServ");

QLabel* Value(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

// A value label of a panel, on its own captioned row.
QLabel* ValueRow(QFormLayout* form, const char* name, const QString& caption) {
    // The label's parent is the widget the layout is installed on, so the form must already belong
    // to a panel, as Panel arranges.
    QLabel* l = Value(form->parentWidget(), name);
    form->addRow(caption, l);
    return l;
}

// One provider shared by all dialogs of the process, empty until SetOrderRowProvider assigns it
// through this reference.
TFormDettCredDeb::OrderRowProvider& RowProvider() {
    static TFormDettCredDeb::OrderRowProvider provider;
    return provider;
}

// The default method's row is bold; the highlighted cell has a blue font on light yellow.
class MethodsDelegate : public QStyledItemDelegate {
public:
    // The form is only borrowed. The delegate is a child of the grid, which the form's destructor
    // deletes first, so the pointer outlives its use.
    MethodsDelegate(const TFormDettCredDeb* form, QObject* parent) : QStyledItemDelegate(parent), m_form(form) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base class fills the option from the model first; the bold font and the colours
        // below go on top of what it set.
        QStyledItemDelegate::initStyleOption(option, index);
        // The view's row number is used directly as the record's position in the methods query, so
        // the grid must show the records in query order.
        if (m_form->RowIsDefault(index.row())) option->font.setBold(true);
        if (option->state & QStyle::State_Selected) {
            // These colours change only this cell's option, not the palette of the grid.
            option->palette.setColor(QPalette::Highlight, QColor(255, 255, 206));
            option->palette.setColor(QPalette::HighlightedText, Qt::blue);
        }
    }

private:
    const TFormDettCredDeb* m_form;
};

// Returns the panel and hands its layout back through the reference; the panel owns the layout.
// buildUi reuses one variable for successive panels, so a panel's rows must be added before the
// next call replaces it.
QWidget* Panel(QWidget* parent, const char* name, QFormLayout*& form) {
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    form = new QFormLayout(w);
    form->setContentsMargins(0, 0, 0, 0);
    return w;
}
} // namespace

// Session and procedure are borrowed and not deleted here. Without a procedure the dialog still
// shows data, but editMethod does nothing.
TFormDettCredDeb::TFormDettCredDeb(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : QDialog(parent), m_session(session), m_proc(proc) {
    setObjectName(QStringLiteral("FormDettCredDeb"));
    TrCaption(this, QT_TR_NOOP("Dettaglio Creditore/Debitore"), tr, CaptionRole::WindowTitle);
    m_methods = new TCVOraQuery(session, QStringLiteral("SELECT * FROM VWFRMMODPAGAMENTICREDDEB WHERE IDCREDDEB = :IDCREDDEB ORDER BY NUMPAG"),
                                this);
    m_methods->setObjectName(QStringLiteral("CFPagamentiCredDeb"));
    // A method is identified by party and number together, the same pair the payee query is bound
    // to.
    m_methods->setKeyFields(QStringLiteral("IDCREDDEB;NUMPAG"));
    m_methods->setMultiLanguageFields({QStringLiteral("DESPAGAMENTO"), QStringLiteral("DESCITTA"), QStringLiteral("DESTIPOPAG"),
                                       QStringLiteral("DESBANCA"), QStringLiteral("DESAGENZIA"), QStringLiteral("DESINDIRIZZO"),
                                       QStringLiteral("DESCOMUNE"), QStringLiteral("NOTE")});
    // The titles are set on each opening, when the fields can be looked up; a column the view
    // lacks is skipped.
    connect(m_methods, &TDataSet::afterOpen, this, [this] {
        if (TField* f = m_methods->findField(QStringLiteral("DESPAGAMENTO"))) f->setDisplayLabel(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Pagamento"));
        if (TField* f = m_methods->findField(QStringLiteral("FLDEFAULT"))) f->setDisplayLabel(QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Default"));
    });
    m_methodsSource = new TDataSource(m_methods, this);
    // The detail queries take their values from the current method.
    m_assignment = new TCVOraQuery(session, QStringLiteral("SELECT * FROM VWFRMCESSIONIPAGCREDDEB WHERE IDCREDDEB = :IDCREDDEBCC "
                                                           "AND NUMPAG = :NUMPAGCC"),
                                   this);
    m_assignment->setObjectName(QStringLiteral("CFCessioni"));
    m_assignment->setMasterSource(m_methodsSource);
    m_payees = new TCVOraQuery(session, QStringLiteral("SELECT * FROM VWFRMCFQUIETANZANTI WHERE IDCREDDEB = :IDCREDDEB AND "
                                                       "NUMPAG = :NUMPAG ORDER BY QUIETESTESO"),
                               this);
    m_payees->setObjectName(QStringLiteral("CFQuietanzanti"));
    m_payees->setMasterSource(m_methodsSource);
    m_payeesSource = new TDataSource(m_payees, this);
    // The grids take their data sources while being built, so both sources must exist by now.
    buildUi();
    forms::ApplySessionLanguage(this);
    // Connected only after buildUi, because rowChanged writes to the labels and panels.
    connect(m_methodsSource, &TDataSource::scrolled, this, &TFormDettCredDeb::rowChanged);
}

TFormDettCredDeb::~TFormDettCredDeb() {
    // Qt would delete the children in the order of their creation, hence the queries and sources
    // before the grids that use them. Deleting the grids here lets them go while their sources
    // still exist.
    delete GrdPagamenti;
    GrdPagamenti = nullptr;
    delete GrdQuietanzanti;
    GrdQuietanzanti = nullptr;
}

// Builds the widgets of both modes once. Setup then shows those of the chosen mode, while
// showOrderRow and rowChanged pick the panels that fit a method.
void TFormDettCredDeb::buildUi() {
    auto* root = new QVBoxLayout(this);
    LblTitolo1 = Value(this, "LblTitolo1");
    // Created here to share the bold font, but placed further down, just above the methods grid.
    LblTitolo2 = Value(this, "LblTitolo2");
    QFont bold = LblTitolo1->font();
    bold.setBold(true);
    LblTitolo1->setFont(bold);
    LblTitolo2->setFont(bold);
    root->addWidget(LblTitolo1);
    QFormLayout* f = nullptr;
    PnlCreditore = Panel(this, "PnlCreditore", f);
    LblDenominazione = ValueRow(f, "LblDenominazione", tr("Denominazione  :"));
    LblIndirizzo = ValueRow(f, "LblIndirizzo", tr("Indirizzo :"));
    LblCitta = ValueRow(f, "LblCitta", tr("Citta' Residenza :"));
    LblCodFisc = ValueRow(f, "LblCodFisc", tr("Codice Fiscale :"));
    LblPartIva = ValueRow(f, "LblPartIva", tr("Partita I.V.A. :"));
    root->addWidget(PnlCreditore);
    PnlPagMandato = Panel(this, "PnlPagMandato", f);
    LblPagMandato = Value(PnlPagMandato, "LblPagMandato");
    f->addRow(LblPagMandato);
    // The three panels that follow are nested as full-width rows of PnlPagMandato; showOrderRow
    // leaves at most one of them visible.
    QFormLayout* sub = nullptr;
    PnlPagMandCessione = Panel(PnlPagMandato, "PnlPagMandCessione", sub);
    LblPagMandCessione = ValueRow(sub, "LblPagMandCessione", tr("Cessione del credito a : "));
    f->addRow(PnlPagMandCessione);
    PnlPagMandPosta = Panel(PnlPagMandato, "PnlPagMandPosta", sub);
    LblPagMandCCPost = ValueRow(sub, "LblPagMandCCPost", tr("C/C Postale :"));
    f->addRow(PnlPagMandPosta);
    PnlPagMandBanca = Panel(PnlPagMandato, "PnlPagMandBanca", sub);
    LblPagMandCCBanc = ValueRow(sub, "LblPagMandCCBanc", tr("C/C Bancario :"));
    LblPagMandABI = ValueRow(sub, "LblPagMandABI", tr("Cod. A.B.I. :"));
    LblPagMandCAB = ValueRow(sub, "LblPagMandCAB", tr("Cod. C.A.B. :"));
    LblPagMandIBAN = ValueRow(sub, "LblPagMandIBAN", tr("Coordinata IBAN :"));
    f->addRow(PnlPagMandBanca);
    root->addWidget(PnlPagMandato);
    root->addWidget(LblTitolo2);
    GrdPagamenti = new controls::TCVwwDBGrid(this);
    GrdPagamenti->setObjectName(QStringLiteral("GrdPagamenti"));
    GrdPagamenti->setSelectionBehavior(QAbstractItemView::SelectRows);
    GrdPagamenti->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdPagamenti->SetDataSource(m_methodsSource);
    GrdPagamenti->SetColumns({QStringLiteral("DESPAGAMENTO"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "FLDEFAULT")});
    GrdPagamenti->setFixedHeight(100);
    GrdPagamenti->setItemDelegate(new MethodsDelegate(this, GrdPagamenti));
    root->addWidget(GrdPagamenti);
    connect(GrdPagamenti, &QAbstractItemView::doubleClicked, this, [this] {
        // When only viewing, a double click must not close the dialog as if a method had been
        // applied.
        if (m_choice) Applica();
    });

    root->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("DATI PAGAMENTO"), tr));
    PnlBanca = Panel(this, "PnlBanca", f);
    LblCCBanc = ValueRow(f, "LblCCBanc", tr("C/C Bancario :"));
    LblABI = ValueRow(f, "LblABI", tr("Cod. A.B.I. :"));
    LblCAB = ValueRow(f, "LblCAB", tr("Cod. C.A.B. :"));
    LblCIN = ValueRow(f, "LblCIN", tr("CIN :"));
    LblBBAN = ValueRow(f, "LblBBAN", tr("Coordinata BBAN :"));
    LblIBAN = ValueRow(f, "LblIBAN", tr("Coordinata IBAN :"));
    root->addWidget(PnlBanca);
    PnlPosta = Panel(this, "PnlPosta", f);
    LblCCPost = ValueRow(f, "LblCCPost", tr("C/C Postale :"));
    root->addWidget(PnlPosta);
    PnlQuietanze = Panel(this, "PnlQuietanze", f);
    GrdQuietanzanti = new controls::TCVwwDBGrid(PnlQuietanze);
    GrdQuietanzanti->setObjectName(QStringLiteral("GrdQuietanzanti"));
    GrdQuietanzanti->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GrdQuietanzanti->SetDataSource(m_payeesSource);
    GrdQuietanzanti->SetColumns({QStringLiteral("QUIETESTESO")});
    f->addRow(GrdQuietanzanti);
    root->addWidget(PnlQuietanze);
    PnlCessione = Panel(this, "PnlCessione", f);
    LblSoggetto = ValueRow(f, "LblSoggetto", tr("Soggetto :"));
    LblPagamento = ValueRow(f, "LblPagamento", tr("Pagamento :"));
    root->addWidget(PnlCessione);
    auto* notes = TrCaption(new QLabel(this), QT_TR_NOOP(" Annotazioni "), tr);
    root->addWidget(notes);
    MemNote = new controls::TCVMemo(this);
    MemNote->setObjectName(QStringLiteral("MemNote"));
    MemNote->SetMultiLanguage(true);
    MemNote->setReadOnly(true);
    MemNote->setMaximumHeight(50);
    root->addWidget(MemNote);

    auto* buttons = new QHBoxLayout;
    // Adds each button to the row in the order of the calls, so the stretch between them separates
    // the editing buttons from the closing ones.
    auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    BtnInserisci = button("BtnInserisci", tr("Inserisci"));
    BtnModifica = button("BtnModifica", tr("Modifica"));
    buttons->addStretch();
    BtnApplica = button("BtnApplica", tr("Applica"));
    BtnChiudi = button("BtnChiudi", tr("Chiudi"));
    // Two buttons with the same caption and slot: Setup shows BtnChiudi when choosing and this one
    // when viewing.
    BtnChiudiVista = button("BtnChiudiVista", tr("Chiudi"));
    root->addLayout(buttons);
    connect(BtnInserisci, &QPushButton::clicked, this, &TFormDettCredDeb::Inserisci);
    connect(BtnModifica, &QPushButton::clicked, this, &TFormDettCredDeb::Modifica);
    connect(BtnApplica, &QPushButton::clicked, this, &TFormDettCredDeb::Applica);
    connect(BtnChiudi, &QPushButton::clicked, this, &TFormDettCredDeb::Chiudi);
    connect(BtnChiudiVista, &QPushButton::clicked, this, &TFormDettCredDeb::Chiudi);
}

QString TFormDettCredDeb::field(const char* name) const {
    // A closed or empty query and an unknown column all give empty text, so rowChanged clears the
    // labels instead of leaving old values.
    if (!m_methods->active() || m_methods->isEmpty()) return {};
    TField* f = m_methods->findField(QLatin1String(name));
    return f ? f->displayText() : QString();
}

void TFormDettCredDeb::Setup(const QString& party, bool choice, const QString& user, const QString& rights, const QString& numPag,
                             const QString& lockStamp) {
    // Text that is not a number becomes 0 in toLongLong below, and the queries then look for party
    // 0.
    m_party = party.trimmed();
    m_choice = choice;
    m_user = user;
    m_rights = rights;
    m_lockStamp = lockStamp;
    m_numPag = numPag.trimmed();
    // The query is closed before its parameter changes and opened again with the new party; the
    // detail queries follow because their parameters come from its current row.
    m_methods->close();
    m_methods->paramByName(QStringLiteral("IDCREDDEB")).setAsInteger(m_party.toLongLong());
    m_methods->open();
    m_assignment->open();
    m_payees->open();

    LblTitolo1->setText(choice ? tr("MODALITA' DI PAGAMENTO ASSOCIATO AL MANDATO") : tr("CREDITORE / DEBITORE"));
    LblTitolo2->setText(choice ? tr("MODALITA' DI PAGAMENTO DEL CREDITORE") : tr("MODALITA' DI PAGAMENTO "));
    // The method now on the payment-order row, above the party's methods.
    if (choice) showOrderRow();
    // Starts on the method the order already has. A blank number leaves the cursor where opening
    // put it.
    if (choice && !m_numPag.isEmpty()) m_methods->locate(QStringLiteral("NUMPAG"), m_numPag.toLongLong());
    for (QWidget* w : std::initializer_list<QWidget*> {BtnInserisci, BtnModifica, BtnApplica, BtnChiudi, PnlPagMandato})
        w->setVisible(choice);
    PnlCreditore->setVisible(!choice);
    BtnChiudiVista->setVisible(!choice);
    GrdPagamenti->setToolTip(choice ? tr("Doppio click per selezionare un pagamento") : QString());
    // The outer join keeps a party whose city is not found; only the city is then blank.
    const QSqlRecord who = QueryFirstRow(m_session,
                                         QStringLiteral("SELECT a.DENOMINAZIONE, a.INDIRIZZO, c.DESCITTA, a.CODFISC, a.PARTIVA "
                                                        "FROM CFANAGRCREDDEB a LEFT JOIN VWFRMCPCITTA c ON c.IDRCITTA = a.IDRCITTARES "
                                                        "WHERE a.IDCREDDEB = ?"),
                                         {m_party.toLongLong()});
    // Values are read by position, so these indexes must follow the order of the select list. A
    // position the record lacks gives an invalid value and thus an empty label.
    LblDenominazione->setText(who.value(0).toString());
    LblIndirizzo->setText(who.value(1).toString());
    LblCitta->setText(m_session ? m_session->languageText(who.value(2).toString()) : who.value(2).toString());
    LblCodFisc->setText(who.value(3).toString());
    LblPartIva->setText(who.value(4).toString());
    resize(width(), choice ? 445 : 415);
    // Called directly so that the detail panels are filled even when no scroll took place, for
    // instance with no methods.
    rowChanged();
}

// Replaces the previous provider for later dialogs too; an empty function brings back the lookup
// by method number.
void TFormDettCredDeb::SetOrderRowProvider(OrderRowProvider provider) { RowProvider() = std::move(provider); }

// Fills the upper panel from the provider or, without one, from the party's method m_numPag. With
// neither, the map stays empty, the labels are blank and the three sub-panels hidden.
void TFormDettCredDeb::showOrderRow() {
    QVariantMap row;
    if (RowProvider()) {
        row = RowProvider()();
    } else if (!m_numPag.isEmpty()) {
        const QSqlRecord r = QueryFirstRow(m_session,
                                           QStringLiteral("SELECT m.DESPAGAMENTO, m.CODENTEPAG, m.CCPOST, m.CCBANC, m.CODABI, m.CODCAB, "
                                                          "m.CODIBAN, c.DENOMINAZIONE AS DENOMINAZCC FROM VWFRMMODPAGAMENTICREDDEB m "
                                                          "LEFT JOIN CFANAGRCREDDEB c ON c.IDCREDDEB = m.IDCREDDEBCC "
                                                          "WHERE m.IDCREDDEB = ? AND m.NUMPAG = ?"),
                                           {m_party.toLongLong(), m_numPag.toLongLong()});
        // Map keys are case-sensitive and are read below in capitals; a provider must deliver them
        // that way itself.
        for (int i = 0; i < r.count(); ++i) row.insert(r.fieldName(i).toUpper(), r.value(i));
    }
    auto text = [&row](const char* name) { return row.value(QLatin1String(name)).toString(); };
    // The query above does not select DESTIPOPAG, so its rows fall back on DESPAGAMENTO; a
    // provider may give either.
    const QString description = text("DESTIPOPAG").isEmpty() ? text("DESPAGAMENTO") : text("DESTIPOPAG");
    LblPagMandato->setText(m_session ? m_session->languageText(description) : description);
    const QString kind = text("CODENTEPAG");
    // Only the sub-panel that fits the row's method.
    const bool assigned = !text("DENOMINAZCC").isEmpty();
    PnlPagMandCessione->setVisible(assigned);
    PnlPagMandPosta->setVisible(!assigned && kind == QLatin1String("P"));
    PnlPagMandBanca->setVisible(!assigned && kind == QLatin1String("B"));
    LblPagMandCessione->setText(text("DENOMINAZCC"));
    LblPagMandCCPost->setText(text("CCPOST"));
    LblPagMandCCBanc->setText(text("CCBANC"));
    LblPagMandABI->setText(text("CODABI"));
    LblPagMandCAB->setText(text("CODCAB"));
    LblPagMandIBAN->setText(text("CODIBAN"));
}

bool TFormDettCredDeb::RowIsDefault(int row) const {
    if (!m_methods->active()) return false;
    const TField* f = m_methods->findField(QStringLiteral("FLDEFAULT"));
    // Reads by row number, independently of the current record, since it is called while painting.
    // Rows outside those fetched so far count as not default.
    return f && row >= 0 && row < m_methods->fetchedRecordCount() && m_methods->valueAt(row, f->index()).toString() == QLatin1String("S");
}

void TFormDettCredDeb::rowChanged() {
    const bool any = m_methods->active() && !m_methods->isEmpty();
    // Browsing alone moves the chosen number. With no methods the former number stays until
    // Applica clears it.
    if (any) m_numPag = m_methods->fieldByName(QStringLiteral("NUMPAG"))->asString();
    const QString kind = field("CODENTEPAG");
    // The code decides the one panel shown: "B" bank, "P" postal account, "Q" or "C" payees, "S"
    // assignee. Any other code, or an empty list, hides all four.
    PnlBanca->setVisible(any && kind == QLatin1String("B"));
    PnlPosta->setVisible(any && kind == QLatin1String("P"));
    PnlQuietanze->setVisible(any && (kind == QLatin1String("Q") || kind == QLatin1String("C")));
    PnlCessione->setVisible(any && kind == QLatin1String("S"));
    LblCCBanc->setText(field("CCBANC"));
    LblABI->setText(field("CODABI"));
    LblCAB->setText(field("CODCAB"));
    LblCIN->setText(field("CIN"));
    LblBBAN->setText(field("BBAN"));
    LblIBAN->setText(field("CODIBAN"));
    LblCCPost->setText(field("CCPOST"));
    // With the query closed or no matching row, both labels are blanked, so the assignee of the
    // previous method does not remain.
    const bool assigned = m_assignment->active() && !m_assignment->isEmpty();
    LblSoggetto->setText(assigned ? m_assignment->fieldByName(QStringLiteral("DENOMCESSIONE"))->asString() : QString());
    LblPagamento->setText(assigned ? m_assignment->fieldByName(QStringLiteral("DESPAGCESSIONE"))->asString() : QString());
    MemNote->SetMLText(field("NOTE"));
}

void TFormDettCredDeb::Applica() {
    // The number must be read before done closes the query. With no methods it is empty, while the
    // result is still 1.
    m_numPag = m_methods->active() && !m_methods->isEmpty() ? m_methods->fieldByName(QStringLiteral("NUMPAG"))->asString() : QString();
    m_result = 1;
    done(1);
}

void TFormDettCredDeb::Chiudi() {
    // Also the starting value of m_result, so leaving with Escape counts as closing.
    m_result = 2;
    done(2);
}

void TFormDettCredDeb::Inserisci() { editMethod(QStringLiteral("INSERIMENTO")); }
void TFormDettCredDeb::Modifica() { editMethod(QStringLiteral("MODIFICA")); }

// Locks the party, runs the payment methods dialog and refreshes the list if it returns 1. A
// refused lock skips the dialog.
void TFormDettCredDeb::editMethod(const QString& mode) {
    if (!m_proc) return;
    // A lock is never asked with an empty stamp: without the caller's, the party's present one.
    QString stamp = m_lockStamp;
    if (stamp.isEmpty())
        stamp = QueryFirstRow(m_session, QStringLiteral("SELECT TMSLOCK FROM CFANAGRCREDDEB WHERE IDCREDDEB = ?"), {m_party.toLongLong()})
                    .value(0)
                    .toString();
    QStringList lock {m_party, GetSessionCode(), stamp, QStringLiteral("?")};
    if (CallStoredFunction(m_proc, kPkg, QStringLiteral("fnCFAnagrCredDebRlkDph"), lock)) {
        // A change starts from the current method, an insertion from a blank number; after an
        // insertion, a number found here can only come from the dialog.
        QString num = mode == QLatin1String("MODIFICA") ? m_numPag : QString();
        if (TFormDlgModPagamenti::ShowForm(m_session, m_proc, m_user, m_rights, mode, m_party, num, this) == 1) {
            // The list is read again before the search, since a method just added is not yet among
            // its rows.
            table::RefreshKeepingPosition(m_methods);
            if (!num.isEmpty()) m_methods->locate(QStringLiteral("NUMPAG"), num.toLongLong());
            // Needed because a changed method may be the current row already, in which case its
            // new values arrive without a move.
            rowChanged();
        }
    }
    // Reached also when the dialog was cancelled, so an abandoned edit gives the lock back too.
    QStringList release {m_party, GetSessionCode()};
    CallStoredFunction(m_proc, kPkg, QStringLiteral("fnCFAnagrCredDebRls"), release);
}

// Common exit of Applica, Chiudi and Escape. The detail queries are closed before the master they
// depend on.
void TFormDettCredDeb::done(int result) {
    m_payees->close();
    m_assignment->close();
    m_methods->close();
    QDialog::done(result);
}

// Leaves user, rights and stamp empty, as viewing hides the editing buttons that need them.
int TFormDettCredDeb::ShowForm(TCVOraSession* session, TCVStoredProc* proc, const QString& party, QWidget* parent) {
    TFormDettCredDeb form(session, proc, parent);
    form.Setup(party, false);
    form.exec();
    return form.m_result;
}

int TFormDettCredDeb::ShowFormScelta(TCVOraSession* session, TCVStoredProc* proc, const QString& user, const QString& rights,
                                     QString& numPag, const QString& lockStamp, const QString& party, QWidget* parent) {
    TFormDettCredDeb form(session, proc, parent);
    form.Setup(party, true, user, rights, numPag, lockStamp);
    form.exec();
    // The caller's number changes only on a result of 1. Entering with 3 and browsing to 5 gives 5
    // after Applica, but still 3 after Chiudi, although m_numPag has followed the cursor.
    if (form.m_result == 1) numPag = form.m_numPag;
    return form.m_result;
}


void TFormDettCredDeb::retranslateUi() { RetranslateCaptions(this); }

void TFormDettCredDeb::changeEvent(QEvent* event)
{
    // Qt sends this event when a translator is installed or removed; the base class still receives
    // it afterwards.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::creditors
