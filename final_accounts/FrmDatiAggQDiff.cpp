/*
 * Lets a user view, edit or zero the extra amounts of one year's final account: fund amounts in
 * two columns and four special items of seven amounts each. Two queries by year fill the edits,
 * and nothing is stored until the confirmation sends both sets of amounts to the server as
 * positional argument lists. The mode decides which controls are enabled. Editing starts by taking
 * two server locks for the year and session, and each way back to browsing must have released
 * them. The year combo supplies the year to the queries, locks and updates alike.
 */
#include "final_accounts/FrmDatiAggQDiff.h"

#include "budget/structure/DMTabBase.h"
#include "values/Amount.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/FormTable.h"
#include "core/controls/CVStatusBar.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"
#include "final_accounts/DMConsuntivo.h"
#include "final_accounts/FrmAvDisav.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::final_accounts {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The states m_mode can take here: browsing, editing and deletion. BtnCancellaClick goes to
// deletion only from editing, so the locks are already held by then.
const QString kRicerca = QStringLiteral("RICERCA");
const QString kModifica = QStringLiteral("MODIFICA");
const QString kCancellazione = QStringLiteral("CANCELLAZIONE");

// The special items: edit names in the columns' order on the form, and the columns they load from.
struct Item {
    // Kept in source form and translated by tr() in retranslateUi, so a language change can set it
    // again. The context given to QT_TRANSLATE_NOOP has to match this class, or the lookup finds
    // nothing.
    const char* caption;
    const char* edits[7];
    const char* columns[7];
};
// One entry is one grid row, and the same index in edits and columns describes one cell: in the
// first entry index 2 ties EdtOneriUrbCompAcc to ONERIURBCOMPACC. A name changed in columns must
// change in kUpdateOrder too.
const Item kItems[] = {
    {QT_TRANSLATE_NOOP("corvan::final_accounts::TFormDatiAggQDiff", "Quote oneri di urbanizzazione"),
     {"EdtQuoteUrbIn", "EdtQuoteUrbDef", "EdtOneriUrbCompAcc", "EdtOneriUrbCompRisc", "EdtOneriUrbResCons", "EdtOneriUrbResRisc", "EdtOneriUrbResRim"},
     {"IMPONERIURBINI", "IMPONERIURBFIN", "ONERIURBCOMPACC", "ONERIURBCOMPRISC", "ONERIURBRESCONS", "ONERIURBRESRISC", "ONERIURBRESRIM"}},
    {QT_TRANSLATE_NOOP("corvan::final_accounts::TFormDatiAggQDiff", "Avanzo di amministrazione destinato a spese correnti"),
     {"EdtAvanzoAmmIn", "EdtAvanzoAmmDef", "EdtAvSpeseCorrCompAcc", "EdtAvSpeseCorrCompRisc", "EdtAvSpeseCorrResCons", "EdtAvSpeseCorrResRisc",
      "EdtAvSpeseCorrResRim"},
     {"IMPAVSPESECORRINI", "IMPAVSPESECORRFIN", "AVSPESECORRCOMPACC", "AVSPESECORRCOMPRISC", "AVSPESECORRRESCONS", "AVSPESECORRRESRISC",
      "AVSPESECORRRESRIM"}},
    {QT_TRANSLATE_NOOP("corvan::final_accounts::TFormDatiAggQDiff", "Mutui per debiti fuori bilancio"),
     {"EdtMutuiDebIn", "EdtMutuiDebDef", "EdtMutuiDebCompImp", "EdtMutuiDebCompPag", "EdtMutuiDebResCons", "EdtMutuiDebResPag", "EdtMutuiDebResRim"},
     {"IMPMUTUIDEBINI", "IMPMUTUIDEBFIN", "MUTUIDEBCOMPIMP", "MUTUIDEBCOMPPAG", "MUTUIDEBRESCONS", "MUTUIDEBRESPAG", "MUTUIDEBRESRIM"}},
    {QT_TRANSLATE_NOOP("corvan::final_accounts::TFormDatiAggQDiff", "Quote di Capitale dei Mutui in Estinzione"),
     {"EdtQuoMutuiEstIni", "EdtQuoMutuiEstFin", "EdtQuoMutuiEstCompImp", "EdtQuoMutuiEstCompPag", "EdtQuoMutuiEstresCons", "EdtQuoMutuiEstResPag",
      "EdtQuoMutuiEstResRim"},
     {"IMPQUOMUTUIESTINI", "IMPQUOMUTUIESTFIN", "QUOMUTUIESTCOMPIMP", "QUOMUTUIESTCOMPPAG", "QUOMUTUIESTRESCONS", "QUOMUTUIESTRESPAG",
      "QUOMUTUIESTRESRIM"}},
};
// the update's order: ini, fin of each item, then per item comp, comp collected, left, kept, collected
const char* const kUpdateOrder[] = {"IMPONERIURBINI",     "IMPONERIURBFIN",     "IMPAVSPESECORRINI",  "IMPAVSPESECORRFIN",   "IMPMUTUIDEBINI",
                                    "IMPMUTUIDEBFIN",     "IMPQUOMUTUIESTINI",  "IMPQUOMUTUIESTFIN",  "ONERIURBCOMPACC",     "ONERIURBCOMPRISC",
                                    "ONERIURBRESRIM",     "ONERIURBRESCONS",    "ONERIURBRESRISC",    "AVSPESECORRCOMPACC",  "AVSPESECORRCOMPRISC",
                                    "AVSPESECORRRESRIM",  "AVSPESECORRRESCONS", "AVSPESECORRRESRISC", "MUTUIDEBCOMPIMP",     "MUTUIDEBCOMPPAG",
                                    "MUTUIDEBRESRIM",     "MUTUIDEBRESCONS",    "MUTUIDEBRESPAG",     "QUOMUTUIESTCOMPIMP",  "QUOMUTUIESTCOMPPAG",
                                    "QUOMUTUIESTRESRIM",  "QUOMUTUIESTRESCONS", "QUOMUTUIESTRESPAG"};
// The index is shared by this table, the two edit name tables and the comp and fin arrays, and
// equals CODTIPOAVDISAV minus one. Reordering one of them alone would show amounts beside the
// wrong fund.
const char* const kFundRows[] = {QT_TRANSLATE_NOOP("corvan::final_accounts::TFormDatiAggQDiff", "Fondi Vincolati"),
                                 QT_TRANSLATE_NOOP("corvan::final_accounts::TFormDatiAggQDiff", "Fondi per Spese in Finanziamento in Conto Capitale"),
                                 QT_TRANSLATE_NOOP("corvan::final_accounts::TFormDatiAggQDiff", "Fondi di Ammortamento"),
                                 QT_TRANSLATE_NOOP("corvan::final_accounts::TFormDatiAggQDiff", "Fondi non Vincolati")};
const char* const kCompEdits[] = {"EdtCompVinc", "EdtCompFin", "EdtCompAmm", "EdtCompNonVinc"};
const char* const kFinEdits[] = {"EdtFinVinc", "EdtFinFin", "EdtFinAmm", "EdtFinNonVinc"};

controls::TCVCurrencyEdit* Money(QWidget* parent, const char* name)
{
    auto* e = new controls::TCVCurrencyEdit(parent);
    e->setObjectName(L(name));
    e->SetDecimals(2);
    e->setMinimumWidth(95);
    return e;
}

} // namespace

TFormDatiAggQDiff::TFormDatiAggQDiff(TDMConsuntivo* dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(L("FormDatiAggQDiff"));
    // The queries are children of the dialog, so Qt deletes them with it. They are only prepared
    // here; each gets its year just before it is opened.
    const auto query = [this](const char* name, const char* sql) {
        auto* q = new TCVOraQuery(m_dm->Session(), L(sql), this);
        q->setObjectName(L(name));
        return q;
    };
    CfDatiQuadri = query("CfDatiQuadri", "SELECT * FROM VWFRMCFDATIQUADRI WHERE ESER = :ESER ORDER BY CODTIPOAVDISAV");
    CFDATIQUADRIESER = query("CFDATIQUADRIESER", "SELECT t.*, t.ESER AS ID FROM CFDATIQUADRIESER t WHERE t.ESER = :ESER");
    VWFRMCALCMUTUIEST = query("VWFRMCALCMUTUIEST", "SELECT * FROM VWFRMCALCMUTUIEST WHERE ESER = :ESER");

    auto* root = new QVBoxLayout(this);
    StatusBar = table::NewRightsStatusBar(this, {}, L("StatusBar"));
    root->addWidget(StatusBar);
    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);
    auto* side = new QVBoxLayout;
    body->addLayout(side);
    const auto button = [&](QPushButton*& b, const char* name) {
        b = new QPushButton(this);
        b->setObjectName(L(name));
        // In a QDialog an auto-default button can be pressed by Enter from another field. Turning
        // that off keeps Enter in an amount from triggering one of these side buttons.
        b->setAutoDefault(false);
        side->addWidget(b);
    };
    button(BtnInserimento, "BtnInserimento");
    button(BtnModifica, "BtnModifica");
    button(BtnTrova, "BtnTrova");
    button(BtnCancella, "BtnCancella");
    button(BtnAnnulla, "BtnAnnulla");
    button(BtnConferma, "BtnConferma");
    side->addStretch(1);
    button(btnExit, "btnExit");

    auto* main = new QVBoxLayout;
    body->addLayout(main, 1);
    auto* yearBox = new QGroupBox(this);
    yearBox->setObjectName(L("GBEsercizio"));
    auto* yearRow = new QHBoxLayout(yearBox);
    EdtEsercizio = new controls::TCVDBLookupCombo(yearBox);
    EdtEsercizio->setObjectName(L("EdtEsercizio"));
    EdtEsercizio->SetLookupTable(m_dm->DSQAnniGenerati);
    EdtEsercizio->SetLookupField(L("ESER"));
    yearRow->addWidget(EdtEsercizio);
    yearRow->addStretch(1);
    main->addWidget(yearBox);

    GBGestione = new QGroupBox(this);
    GBGestione->setObjectName(L("GBGestione"));
    auto* g = new QGridLayout(GBGestione);
    // These two labels take positions 0 and 1 of m_columnLabels and the seven of the second box
    // take 2 to 8. retranslateUi relies on this order of creation.
    for (int c = 0; c < 2; ++c) {
        m_columnLabels << new QLabel(GBGestione);
        g->addWidget(m_columnLabels.last(), 0, 1 + c);
    }
    for (int k = 0; k < 4; ++k) {
        m_rowLabels << new QLabel(GBGestione);
        g->addWidget(m_rowLabels.last(), 1 + k, 0);
        comp[k] = Money(GBGestione, kCompEdits[k]);
        fin[k] = Money(GBGestione, kFinEdits[k]);
        g->addWidget(comp[k], 1 + k, 1);
        g->addWidget(fin[k], 1 + k, 2);
    }
    g->setColumnStretch(3, 1);
    main->addWidget(GBGestione);

    GBDifferenziali = new QGroupBox(this);
    GBDifferenziali->setObjectName(L("GBDifferenziali"));
    auto* d = new QGridLayout(GBDifferenziali);
    for (int c = 0; c < 7; ++c) {
        m_columnLabels << new QLabel(GBDifferenziali);
        m_columnLabels.last()->setWordWrap(true);
        d->addWidget(m_columnLabels.last(), 0, 1 + c);
    }
    // Needed only while building: the edits are created in screen order but must be listed in the
    // update's order, so they are looked up again by column name.
    QHash<QString, controls::TCVCurrencyEdit*> byColumn;
    for (int i = 0; i < 4; ++i) {
        m_rowLabels << new QLabel(GBDifferenziali);
        d->addWidget(m_rowLabels.last(), 1 + i, 0);
        for (int c = 0; c < 7; ++c) {
            auto* e = Money(GBDifferenziali, kItems[i].edits[c]);
            // The column name travels with the edit, so CaricaDati and BtnMutuiDebClick can fill
            // it from a row without knowing its place in the grid.
            e->setProperty("column", L(kItems[i].columns[c]));
            byColumn.insert(L(kItems[i].columns[c]), e);
            d->addWidget(e, 1 + i, 1 + c);
        }
    }
    // From here on the order of special is the order of the update's arguments, not that of the
    // screen. ONERIURBRESRIM, for example, is the last cell of its row but comes before
    // ONERIURBRESCONS here. A name absent from kItems would put a null pointer in the list, which
    // the loops over special would then dereference.
    for (const char* c : kUpdateOrder)
        special << byColumn.value(L(c));
    BtnMutuiDeb = new QPushButton(QStringLiteral("…"), GBDifferenziali);
    BtnMutuiDeb->setObjectName(L("BtnMutuiDeb"));
    // Grid row 4 is kItems[3], the loan capital shares being paid off, whose amounts this button
    // fills in. Despite its name it does not concern the MUTUIDEB row above.
    d->addWidget(BtnMutuiDeb, 4, 8);
    main->addWidget(GBDifferenziali);
    main->addStretch(1);

    connect(EdtEsercizio, &controls::TCVDBLookupCombo::OnChange, this, &TFormDatiAggQDiff::EdtEsercizioChange);
    connect(BtnModifica, &QPushButton::clicked, this, [this] { BtnModificaClick(); });
    connect(BtnCancella, &QPushButton::clicked, this, [this] { BtnCancellaClick(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, &TFormDatiAggQDiff::BtnAnnullaClick);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { BtnConfermaClick(); });
    connect(BtnMutuiDeb, &QPushButton::clicked, this, &TFormDatiAggQDiff::BtnMutuiDebClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Must stay after all widgets exist, since it sets texts on the labels, boxes, buttons and
    // status bar.
    retranslateUi();
}

TFormDatiAggQDiff::~TFormDatiAggQDiff() = default;

void TFormDatiAggQDiff::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    // Declared before the form so that it is destroyed after it: the form keeps a pointer to it
    // and uses its session and year query until it closes.
    TDMConsuntivo dm;
    TFormDatiAggQDiff form(&dm);
    form.Setup(caption, user, rights);
    form.exec();
}

void TFormDatiAggQDiff::Setup(const QString& caption, const QString& user, const QString& rights)
{
    m_caption = caption;
    m_rights = rights;
    setWindowTitle(caption);
    table::ShowRightsAndUser(StatusBar, rights, user, table::UserBlanks::Two);
    // Starts in browsing, which also sets the enabled state of the controls before the form is
    // first shown.
    ImpostaModo(kRicerca);
}

void TFormDatiAggQDiff::retranslateUi()
{
    if (auto* g = findChild<QGroupBox*>(L("GBEsercizio")))
        g->setTitle(tr(" Esercizio "));
    GBGestione->setTitle(tr("Dati per quadri riassuntivi di gestione"));
    GBDifferenziali->setTitle(tr("Dati per quadri riassuntivi dei risultati differenziali"));
    const QStringList columns{tr("Competenza"), tr("Finanziaria"), tr("Previsioni iniziali"), tr("Previsioni definitive"), tr("Accertamenti o Impegni"),
                              tr("Riscossioni o Pagamenti"), tr("Residui Conservati"), tr("Riscossi o Pagati"), tr("Residui Rimasti")};
    // Texts are matched to labels by position: the first two belong to the fund box, the other
    // seven to the differential box. A column added to either box needs its text at the same
    // position here.
    for (int i = 0; i < columns.size(); ++i)
        m_columnLabels.at(i)->setText(columns.at(i));
    for (int k = 0; k < 4; ++k)
        m_rowLabels.at(k)->setText(tr(kFundRows[k]));
    // The first four row labels are the funds, so item i is label 4 + i; item 0 is label 4 and
    // item 3 is label 7.
    for (int i = 0; i < 4; ++i)
        m_rowLabels.at(4 + i)->setText(tr(kItems[i].caption));
    // a caption is never cut: its column is as wide as its longest text
    for (QLabel* l : m_rowLabels)
        l->setMinimumWidth(l->sizeHint().width());
    BtnInserimento->setText(tr("Inserimento"));
    BtnInserimento->setToolTip(tr("Inserisci Atto"));
    BtnModifica->setText(tr("Modifica"));
    BtnModifica->setToolTip(tr("Modifica Atto"));
    BtnTrova->setText(tr("Trova"));
    BtnTrova->setToolTip(tr("Trova Atto"));
    BtnCancella->setText(tr("Cancella"));
    BtnCancella->setToolTip(tr("Cancella riga selezionata"));
    BtnAnnulla->setText(tr("Abbandona"));
    BtnAnnulla->setToolTip(tr("Annulla le ultime modifiche"));
    BtnConferma->setText(tr("Conferma"));
    BtnConferma->setToolTip(tr("Conferma le modifiche effettuate"));
    btnExit->setText(tr("Esci"));
    BtnMutuiDeb->setToolTip(tr("Quote di capitale dei mutui in estinzione calcolate"));
    // The mode caption is language dependent as well, so it is set again here and not only when
    // the mode changes.
    StatusBar->Panel(2)->setText(ModeCaption(m_mode));
}

void TFormDatiAggQDiff::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

void TFormDatiAggQDiff::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends a show event each time the dialog reappears. Without this guard a later one would
    // run the server call again and reload the edits over what was typed.
    if (m_shown)
        return;
    m_shown = true;
    QStringList args{GetSessionCode()};
    // Runs before the list of years is read and receives only the session code, not a year.
    CallStoredFunction(budget::BudgetProc(), L("pkCONTGEN"), L("fnCFDatiQuadriTotIns"), args);
    m_dm->QueryAnniGenerati->close();
    m_dm->QueryAnniGenerati->open();
    if (m_dm->QueryAnniGenerati->isEmpty())
        ShowMsgDlg(m_caption, tr("Non è stato generato il Bilancio consuntivo per nessun Anno.Non sarà possibile procedere con le stampe"), IconInfo, BtnOk);
    else
        EdtEsercizio->SetLookupValue(m_dm->QueryAnniGenerati->fieldByName(L("ESER"))->asString());
    // Called directly so that the first load does not depend on the combo signalling a value set
    // from code. With no year it just leaves the edits blank.
    EdtEsercizioChange();
    forms::HideWaitFrame();
}

QString TFormDatiAggQDiff::Year() const { return EdtEsercizio->LookupValue().trimmed(); }

void TFormDatiAggQDiff::Svuota()
{
    for (int k = 0; k < 4; ++k) {
        comp[k]->SetText(QString());
        fin[k]->SetText(QString());
    }
    for (controls::TCVCurrencyEdit* e : special)
        e->SetText(QString());
}

void TFormDatiAggQDiff::EdtEsercizioChange()
{
    // Clearing comes first because CaricaDati writes only the edits it finds rows for; otherwise
    // amounts of the previous year could remain.
    Svuota();
    for (TCVOraQuery* q : {CfDatiQuadri, CFDATIQUADRIESER}) {
        q->close();
        // Without a year the query stays closed, and CaricaDati takes the closed query as nothing
        // to load.
        if (Year().isEmpty())
            continue;
        q->paramByName(L("ESER")).setAsInteger(Year().toLongLong());
        q->open();
    }
    CaricaDati();
}

void TFormDatiAggQDiff::CaricaDati()
{
    if (!CfDatiQuadri->active())
        return;
    for (CfDatiQuadri->first(); !CfDatiQuadri->eof(); CfDatiQuadri->next()) {
        const int k = CfDatiQuadri->fieldByName(L("CODTIPOAVDISAV"))->asInteger();
        // Codes 1 to 4 map to indexes 0 to 3, so code 2 fills comp[1] and fin[1]. Other codes have
        // no row on the form and would index outside the arrays.
        if (k < 1 || k > 4)
            continue;
        // The view gives whole cents: 150025 becomes 1500.25.
        comp[k - 1]->SetAmount(Amount::fromCents(CfDatiQuadri->fieldValue(L("IMPCONSCOMP")).toLongLong()));
        fin[k - 1]->SetAmount(Amount::fromCents(CfDatiQuadri->fieldValue(L("IMPCONSFIN")).toLongLong()));
    }
    // A year with no row here leaves the special edits blank; the fund amounts above are loaded
    // all the same.
    if (CFDATIQUADRIESER->active() && !CFDATIQUADRIESER->isEmpty())
        for (controls::TCVCurrencyEdit* e : special)
            e->SetAmount(Amount::fromCents(CFDATIQUADRIESER->fieldValue(e->property("column").toString()).toLongLong()));
}

// Moves to the requested mode if the rights and locks allow it, and tells whether it got there.
// Going back to browsing does not release the locks: the caller does so with Sblocca, or the
// successful updates do.
bool TFormDatiAggQDiff::ImpostaModo(const QString& mode)
{
    const QString before = m_mode;
    // A mode refused for lack of rights leaves m_mode as it was. Either right 3 or right 4 is
    // enough here; BtnConfermaClick checks right 3 again before saving amounts.
    if (mode == kRicerca || ((mode == kModifica || mode == kCancellazione) && (right(3) || right(4))))
        m_mode = mode;
    // Locks are requested only on entering editing. Going on from editing to deletion keeps those
    // already held.
    if (m_mode == kModifica && before != kModifica) {
        // both locks are asked; either refused goes back to browsing, releasing the one granted
        QStringList cycle{Year(), GetSessionCode()}, year{Year(), GetSessionCode(), QString(), L("?")};
        // An empty year counts as a refusal without calling the server. The results are kept apart
        // so that a refusal of the first lock does not skip the request for the second.
        const bool a = !Year().isEmpty() && CallStoredFunction(budget::BudgetProc(), L("pkCONTGEN"), L("fnCFDatiQuadriCicloRLkDph"), cycle);
        const bool b = !Year().isEmpty() && CallStoredFunction(budget::BudgetProc(), L("pkCONTGEN"), L("fnCFDatiQuadriEserRLkDph"), year);
        if (!a || !b) {
            Sblocca();
            m_mode = kRicerca;
        }
    }
    AggiornaControlli();
    // If a lock is refused while asking for editing, m_mode is back to browsing and the result is
    // false, so the caller must not go on.
    return m_mode == mode;
}

void TFormDatiAggQDiff::AggiornaControlli()
{
    // The year is fixed outside browsing because Sblocca and the updates read it from the combo.
    // Changing it during an edit would release or update a year other than the locked one.
    EdtEsercizio->setEnabled(right(1) && m_mode == kRicerca);
    GBGestione->setEnabled(right(1) && m_mode != kRicerca);
    GBDifferenziali->setEnabled(right(1) && m_mode != kRicerca);
    BtnTrova->setEnabled(false);
    BtnInserimento->setEnabled(false);
    BtnModifica->setEnabled(right(3) && m_mode == kRicerca);
    // Deletion is offered only once editing has begun, when both locks are held.
    BtnCancella->setEnabled(right(4) && m_mode == kModifica);
    BtnMutuiDeb->setEnabled(right(4) && m_mode == kModifica);
    BtnAnnulla->setEnabled(m_mode != kRicerca);
    BtnConferma->setEnabled(m_mode != kRicerca);
    StatusBar->Panel(2)->setText(ModeCaption(m_mode));
}

// Releases both locks for the year now in the combo, so it has to run before that year can change.
void TFormDatiAggQDiff::Sblocca()
{
    QStringList a{Year(), GetSessionCode()}, b{Year(), GetSessionCode()};
    CallStoredFunction(budget::BudgetProc(), L("pkCONTGEN"), L("fnCFDatiQuadriCicloRLs"), a);
    CallStoredFunction(budget::BudgetProc(), L("pkCONTGEN"), L("fnCFDatiQuadriEserRLs"), b);
}

bool TFormDatiAggQDiff::BtnModificaClick()
{
    if (!ImpostaModo(kModifica))
        return false;
    // Reloads after the locks are granted, so that editing starts from the current rows and not
    // from those read while browsing.
    EdtEsercizioChange();
    return true;
}

bool TFormDatiAggQDiff::BtnCancellaClick()
{
    if (m_mode != kModifica || !ImpostaModo(kCancellazione))
        return false;
    // Only empties the screen. The server is not touched until the confirmation, and abandoning
    // brings the amounts back.
    Svuota();
    return true;
}

// Replaces the loan capital shares on the form with calculated ones. They are stored only if the
// user then confirms; if the view has no row for the year, the edits keep their contents.
void TFormDatiAggQDiff::BtnMutuiDebClick()
{
    VWFRMCALCMUTUIEST->close();
    VWFRMCALCMUTUIEST->paramByName(L("ESER")).setAsInteger(Year().toLongLong());
    VWFRMCALCMUTUIEST->open();
    if (!VWFRMCALCMUTUIEST->isEmpty())
        for (controls::TCVCurrencyEdit* e : special) {
            const QString column = e->property("column").toString();
            // Selects the seven edits of one item: IMPQUOMUTUIESTINI and QUOMUTUIESTRESRIM match,
            // while MUTUIDEBRESRIM does not. The view has to offer these columns under the same
            // names.
            if (column.contains(L("QUOMUTUIEST")))
                e->SetAmount(Amount::fromCents(VWFRMCALCMUTUIEST->fieldValue(column).toLongLong()));
        }
    VWFRMCALCMUTUIEST->close();
}

void TFormDatiAggQDiff::BtnAnnullaClick()
{
    if (m_mode == kRicerca)
        return;
    Sblocca();
    ImpostaModo(kRicerca);
    // Runs after the mode change and discards what was typed by loading the stored amounts again.
    EdtEsercizioChange();
}

// Builds 16 positional arguments: year at 0, the comp amounts at 1 to 4, three zeros at 5 to 7,
// the fin amounts at 8 to 11, three zeros at 12 to 14, session code at 15. With zeros set, the
// edits are ignored.
QStringList TFormDatiAggQDiff::ConsArguments(bool zeros) const
{
    QStringList args{Year()};
    for (controls::TCVCurrencyEdit* const* side : {comp, fin}) {
        for (int k = 0; k < 4; ++k)
            args << (zeros ? L("0") : side[k]->GetAmount().toWireText());
        args << L("0") << L("0") << L("0");
    }
    args << GetSessionCode();
    return args;
}

// Builds 30 arguments: the year, the 28 amounts of special and the session code. The amounts
// follow kUpdateOrder, so ONERIURBCOMPACC, at index 8 there, is argument 9.
QStringList TFormDatiAggQDiff::EserArguments(bool zeros) const
{
    QStringList args{Year()};
    for (controls::TCVCurrencyEdit* e : special)
        args << (zeros ? L("0") : e->GetAmount().toWireText());
    args << GetSessionCode();
    return args;
}

bool TFormDatiAggQDiff::BtnConfermaClick()
{
    if (m_mode == kRicerca) {
        // With nothing being edited, confirming merely reloads the year, and false reports that
        // nothing was saved.
        EdtEsercizioChange();
        return false;
    }
    bool zeros = false;
    if (m_mode == kCancellazione) {
        if (ShowMsgDlg(m_caption, tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes) {
            // Declining the deletion ends the whole edit, not just the deletion: the locks are
            // released and the stored amounts shown again.
            Sblocca();
            ImpostaModo(kRicerca);
            EdtEsercizioChange();
            return false;
        }
        // Deletion goes through the same two updates as a save, with zero for each amount. It
        // skips the mandatory field check, since the edits were emptied on purpose.
        zeros = true;
    } else if (!right(3)) {
        // a user who may only delete enters the edit to delete, never to save amounts
        ShowMsgDlg(m_caption, tr("Non si dispone dell'autorizzazione alla modifica."), IconWarning, BtnOk);
        return false;
    } else if (!table::CheckMandatoryEdits(this)) {
        return false;
    }
    // both are sent; each update releases its own lock when it succeeds, and a failure keeps the mode
    // and what was typed
    QStringList cons = ConsArguments(zeros), eser = EserArguments(zeros);
    const bool a = CallStoredFunction(budget::BudgetProc(), L("pkCONTGEN"), L("fnCFDatiQuadriConsUpd"), cons);
    const bool b = CallStoredFunction(budget::BudgetProc(), L("pkCONTGEN"), L("fnCFDatiQuadriEserUpd"), eser);
    if (!a || !b)
        return false;
    ImpostaModo(kRicerca);
    // Shows the amounts as the server now holds them, not as they were typed.
    EdtEsercizioChange();
    return true;
}

// The exit button arrives here through reject. Returning without calling QDialog::done keeps the
// dialog open with its locks and typed amounts.
void TFormDatiAggQDiff::done(int result)
{
    if (m_mode != kRicerca) {
        if (!table::AskAbandon(m_caption))
            return;
        // Needs the year still in the combo, so it comes before the queries are closed. The mode
        // is then set directly, as the controls of a closing dialog need no refresh.
        Sblocca();
        m_mode = kRicerca;
    }
    for (TCVOraQuery* q : {CfDatiQuadri, CFDATIQUADRIESER, VWFRMCALCMUTUIEST, m_dm->QueryAnniGenerati})
        q->close();
    QDialog::done(result);
}

} // namespace corvan::final_accounts
