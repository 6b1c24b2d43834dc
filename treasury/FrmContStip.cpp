/*
 * Drives a wizard that turns payroll movements into payment or collection orders through the
 * stored calls of a package picked by an option. From the start page, Avanti imports or locks one
 * side's movements and shows them in that side's tree; the selection is then marked on the server
 * and the orders are generated and listed. Both movement pages share one query, CFMovimenti, and
 * m_side says whose rows it holds, so ImpostaParte runs before the list is opened. Expenditure
 * must first pass an availability check, recorded in m_confirmed. Movements held by the session
 * are released on return to the start page or in done().
 */
#include "treasury/FrmContStip.h"

#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "movements/FrmLeggenda.h"
#include "treasury/CashSupport.h"
#include "treasury/DMVwContabPaghe.h"
#include "treasury/FrmDlgMovContab.h"
#include "values/Amount.h"
#include "values/Formats.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvan::treasury {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

TFormContStip::Driver g_driver;
TFormContStip::Confirmation g_confirm;
// offered again at the next generation of the run
QString g_subject;

// Kept on column 0 of each row: the record's id, whether it is already posted, and its amount in
// cents. The selection rules read these roles and not the query, so they hold whatever record
// CFMovimenti stands on.
const int kIdRole = Qt::UserRole, kPostedRole = Qt::UserRole + 1, kCentsRole = Qt::UserRole + 2;

// Takes the part before the first U+2021 sign; a text without that sign comes back whole.
QString FirstLanguage(const QString& v) { return v.section(QChar(0x2021), 0, 0); }

bool Filled(const TDataSet* ds, const char* name)
{
    // findField lets a missing column count as not filled, the same as a null or a value made of
    // blanks.
    const TField* f = ds->findField(L(name));
    return f && !f->isNull() && !f->asString().trimmed().isEmpty();
}
QString Text(const TDataSet* ds, const char* name)
{
    // A missing column or a null gives an empty string, so callers can join and compare the
    // results without testing first.
    const TField* f = ds->findField(L(name));
    return f && !f->isNull() ? FirstLanguage(f->asString()).trimmed() : QString();
}

bool ValidViewName(const QString& v)
{
    // View names come back from stored calls and are placed in the SQL as text, since a table name
    // cannot be a bound parameter. One plain identifier passes; an empty string, a name with a dot
    // and a "?" placeholder that was not filled in are refused.
    static const QRegularExpression re(L("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(v).hasMatch();
}

QLabel* Shown(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(L(name));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

QLineEdit* DigitsEdit(QWidget* parent, const char* name, int digits)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(L(name));
    // With digits 3 the pattern is [0-9]{0,3}: empty is accepted, and so is 999, but not a sign, a
    // blank or a fourth digit. ApriMovimenti relies on this when it converts the text to a number.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(digits)), e));
    return e;
}

// the orderings of "Ord. per ", as the server takes them
const char* const kOrders[] = {"", "IDDEBBEN, CODCDC", "CAP, ART, CODCDC", "ESERACCIMP, NUMACCIMP", "DTASCADENZA", "IMPMANREV"};

} // namespace

TFormContStip::Driver TFormContStip::SetDriver(Driver driver)
{
    // The former driver is handed back so that a caller can put it back afterwards.
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

void TFormContStip::SetConfirmation(Confirmation confirm) { g_confirm = std::move(confirm); }

void TFormContStip::ShowForm(const QString& caption, const QString& user, const QString& /*rights*/)
{
    // Declared before the form, so it outlives it: TDMVwContabPaghe::instance() answers for as
    // long as the wizard runs, and CambioPagina depends on that to open the look-ups.
    TDMVwContabPaghe lookups(TreasurySession());
    TFormContStip form(caption, user);
    form.LeggiApplicazionePersonale();
    if (!form.TestLinkPaghe())
        return;
    // Kind 1 has no year or group, so there is nothing to load for it.
    if (form.m_kind != 1)
        form.CaricaAnniGruppi();
    form.CFAttiEsec->open();
    form.AggiornaPulsanti();
    if (g_driver) {
        g_driver(form);
        // A driver may return with the form still open. Ending it through done() closes the
        // queries and releases the locked movements; a form that the driver has accepted and
        // hidden is left as it is.
        if (form.isVisible() || form.result() == 0)
            form.done(QDialog::Rejected);
    } else {
        form.exec();
    }
}

TFormContStip::TFormContStip(const QString& caption, const QString& user, QWidget* parent)
    : QDialog(parent), m_caption(caption), m_user(user)
{
    setObjectName(L("FormContStip"));
    TCVOraSession* session = TreasurySession();
    CFAnni = new TCVOraQuery(session, QString(), this);
    CFAnni->setObjectName(L("CFAnni"));
    CFGruppi = new TCVOraQuery(session, QString(), this);
    CFGruppi->setObjectName(L("CFGruppi"));
    CFMovimenti = new TCVOraQuery(session, QString(), this);
    CFMovimenti->setObjectName(L("CFMovimenti"));
    CFMovimenti->setKeyFields(L("IDDISPONIB"));
    // One text for both halves of the availability check: %1 becomes = 'S' for the movements that
    // have cover and <> 'S' for those that do not. Both read the expenditure rows that this
    // session has marked with FLSELEZIONE, so they mean something only after MarcaSelezionati and
    // the check have run.
    const QString marked = L("SELECT * FROM CPDISPONIBMANDREV WHERE CODPARTE = 'S' AND FLSELEZIONE = 'S' AND CODSES = :SES AND RISDISPONIB %1 "
                             "ORDER BY QTAGRUPPOCONT, DTASCADENZA, ESERACCIMP, NUMACCIMP, CAP, ART");
    CFMovConDisp = new TCVOraQuery(session, marked.arg(L("= 'S'")), this);
    CFMovConDisp->setObjectName(L("CFMovConDisp"));
    CFMovSenzaDisp = new TCVOraQuery(session, marked.arg(L("<> 'S'")), this);
    CFMovSenzaDisp->setObjectName(L("CFMovSenzaDisp"));
    CFMovGenerati = new TCVOraQuery(session, QString(), this);
    CFMovGenerati->setObjectName(L("CFMovGenerati"));
    CFAttiEsec = new TCVOraQuery(session,
                                 L("SELECT IDATTO, DESESTESA FROM VWFRMCFATTI WHERE IDATTO >= 0 AND DTAESEC IS NOT NULL"), this);
    CFAttiEsec->setObjectName(L("CFAttiEsec"));
    for (TCVOraQuery* q : {CFMovimenti, CFMovConDisp, CFMovSenzaDisp}) {
        q->setColumnType(L("IMPMANREV"), FieldType::Amount);
        q->setColumnType(L("IMPDISPONIB"), FieldType::Amount);
        q->setColumnType(L("DTASCADENZA"), FieldType::Date);
    }
    CFMovGenerati->setColumnType(L("IMPINI"), FieldType::Amount);

    auto* root = new QVBoxLayout(this);
    LblTitolo = TrCaption(new QLabel(this), QT_TR_NOOP("Contabilizzazione delle retribuzioni"), tr);
    LblTitolo->setObjectName(L("LblTitolo"));
    QFont big = LblTitolo->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    LblTitolo->setFont(big);
    root->addWidget(LblTitolo);
    Pages = new QStackedWidget(this);
    Pages->setObjectName(L("Pages"));
    root->addWidget(Pages, 1);
    // The order in which the four pages are added fixes their index, and CurrentPage() compares
    // that index with the Pg constants: start, expenditure, generated orders, revenue. Adding a
    // page in between shifts the ones after it.
    auto* start = new QWidget(Pages);
    buildStart(start);
    Pages->addWidget(start);
    Spesa.Page = new QWidget(Pages);
    buildMovements(Spesa, L("S"));
    Pages->addWidget(Spesa.Page);
    auto* generated = new QWidget(Pages);
    buildGenerated(generated);
    Pages->addWidget(generated);
    Entrata.Page = new QWidget(Pages);
    buildMovements(Entrata, L("E"));
    Pages->addWidget(Entrata.Page);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const char* caption) {
        auto* b = TrCaption(new QPushButton(this), caption, tr);
        b->setObjectName(L(name));
        // In a dialog a push button is auto-default unless told otherwise, and Enter in a search
        // box would then press it.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    BtnInformazioni = button("BtnInformazioni", QT_TR_NOOP("I&nformazioni"));
    BtnLeggenda = button("BtnLeggenda", QT_TR_NOOP("&Leggenda"));
    buttons->addStretch(1);
    BtnAnnulla = button("BtnAnnulla", QT_TR_NOOP("Annulla"));
    BtnIndietro = button("BtnIndietro", QT_TR_NOOP("< &Indietro"));
    BtnAvanti = button("BtnAvanti", QT_TR_NOOP("&Avanti >"));
    BtnFine = button("BtnFine", QT_TR_NOOP("&Fine"));
    root->addLayout(buttons);
    connect(BtnLeggenda, &QPushButton::clicked, this, [this] { movements::TFormLeggenda::ShowForm(this); });
    connect(BtnAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnIndietro, &QPushButton::clicked, this, [this] { Indietro(); });
    connect(BtnAvanti, &QPushButton::clicked, this, [this] { Avanti(); });
    connect(BtnFine, &QPushButton::clicked, this, &QDialog::accept);
    resize(900, 640);
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

TFormContStip::~TFormContStip() = default;

void TFormContStip::buildStart(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    LblIstruzioni = Shown(page, "LblIstruzioni");
    LblIstruzioni->setWordWrap(true);
    v->addWidget(LblIstruzioni);
    auto* side = TrCaption(new QGroupBox(page), QT_TR_NOOP(" Appartenenza "), tr);
    side->setObjectName(L("RGAppartenenza"));
    auto* sv = new QHBoxLayout(side);
    RbEntrata = TrCaption(new QRadioButton(side), QT_TR_NOOP("Entrata"), tr);
    RbEntrata->setObjectName(L("RbEntrata"));
    RbSpesa = TrCaption(new QRadioButton(side), QT_TR_NOOP("Spesa"), tr);
    RbSpesa->setObjectName(L("RbSpesa"));
    RbSpesa->setChecked(true);
    sv->addWidget(RbEntrata);
    sv->addWidget(RbSpesa);
    v->addWidget(side);
    auto* box = TrCaption(new QGroupBox(page), QT_TR_NOOP(" Gruppo da contabilizzare "), tr);
    box->setObjectName(L("GBGruppo"));
    GBGruppo = box;
    auto* g = new QGridLayout(box);
    CBAnno = new QComboBox(box);
    CBAnno->setObjectName(L("CBAnno"));
    CBGruppo = new QComboBox(box);
    CBGruppo->setObjectName(L("CBGruppo"));
    g->addWidget(TrCaption(new QLabel(box), QT_TR_NOOP("Anno"), tr), 0, 0);
    g->addWidget(CBAnno, 0, 1);
    g->addWidget(TrCaption(new QLabel(box), QT_TR_NOOP("Gruppo"), tr), 1, 0);
    g->addWidget(CBGruppo, 1, 1);
    v->addWidget(box);
    v->addStretch(1);
    // The groups belong to a year, so a new year reloads them with none chosen; Avanti is then
    // judged again, since it needs a year.
    connect(CBAnno, &QComboBox::currentIndexChanged, this, [this] {
        fillGroups(CBGruppo, QString());
        AggiornaPulsanti();
    });
}

void TFormContStip::buildMovements(TPaginaMovimenti& p, const QString& side)
{
    QWidget* page = p.Page;
    page->setObjectName(side == QLatin1String("S") ? L("PgSpesa") : L("PgEntrata"));
    auto* v = new QVBoxLayout(page);
    auto* bar = new QHBoxLayout;
    // The digit limits (9, 7, 3 and 9) keep each search value well within a 64-bit integer.
    p.EdtRicNum = DigitsEdit(page, "EdtRicNum", 9);
    p.EdtRicCap = DigitsEdit(page, "EdtRicCap", 7);
    p.EdtRicArt = DigitsEdit(page, "EdtRicArt", 3);
    p.EdtRicCred = DigitsEdit(page, "EdtRicCred", 9);
    bar->addWidget(TrCaption(new QLabel(page), side == QLatin1String("S") ? QT_TR_NOOP("Impegno") : QT_TR_NOOP("Accertamento"), tr));
    bar->addWidget(p.EdtRicNum);
    bar->addWidget(TrCaption(new QLabel(page), QT_TR_NOOP("Cap."), tr));
    bar->addWidget(p.EdtRicCap);
    bar->addWidget(TrCaption(new QLabel(page), QT_TR_NOOP("Art."), tr));
    bar->addWidget(p.EdtRicArt);
    bar->addWidget(TrCaption(new QLabel(page), side == QLatin1String("S") ? QT_TR_NOOP("Creditore") : QT_TR_NOOP("Debitore"), tr));
    bar->addWidget(p.EdtRicCred);
    p.BtnApplicaRicerca = TrCaption(new QPushButton(page), QT_TR_NOOP("Applica Ricerca"), tr);
    p.BtnApplicaRicerca->setObjectName(L("BtnApplicaRicerca"));
    p.BtnApplicaRicerca->setAutoDefault(false);
    bar->addWidget(p.BtnApplicaRicerca);
    p.BtnEscludiContab = TrCaption(new QToolButton(page), QT_TR_NOOP("Escludi i contabilizzati"), tr);
    p.BtnEscludiContab->setObjectName(L("BtnEscludiContab"));
    p.BtnEscludiContab->setCheckable(true);
    bar->addWidget(p.BtnEscludiContab);
    bar->addWidget(TrCaption(new QLabel(page), QT_TR_NOOP("Ord. per "), tr));
    p.CBOrdina = new QComboBox(page);
    p.CBOrdina->setObjectName(L("CBOrdina"));
    bar->addWidget(p.CBOrdina);
    v->addLayout(bar);

    auto* tools = new QHBoxLayout;
    p.BtnSelTutti = TrCaption(new QToolButton(page), QT_TR_NOOP("Seleziona tutti"), tr);
    p.BtnSelTutti->setObjectName(L("BtnSelTutti"));
    p.BtnSelTutti->setCheckable(true);
    tools->addWidget(p.BtnSelTutti);
    p.PGruppo = new QWidget(page);
    p.PGruppo->setObjectName(L("PGruppo"));
    auto* pg = new QHBoxLayout(p.PGruppo);
    pg->setContentsMargins(0, 0, 0, 0);
    pg->addWidget(TrCaption(new QLabel(p.PGruppo), QT_TR_NOOP("Grup."), tr));
    p.CBGruppo = new QComboBox(p.PGruppo);
    p.CBGruppo->setObjectName(L("CBGruppoPag"));
    pg->addWidget(p.CBGruppo);
    tools->addWidget(p.PGruppo);
    tools->addStretch(1);
    v->addLayout(tools);

    auto* body = new QHBoxLayout;
    p.Tree = new QTreeWidget(page);
    p.Tree->setObjectName(side == QLatin1String("S") ? L("TreeSpesa") : L("TreeEntrata"));
    p.Tree->setColumnCount(4);
    p.Tree->setRootIsDecorated(false);
    // In this mode a click toggles a row without a modifier key, so the selection is built up
    // movement by movement. The current row, which feeds the detail box, is separate from the
    // selection.
    p.Tree->setSelectionMode(QAbstractItemView::MultiSelection);
    body->addWidget(p.Tree, 3);

    auto* details = TrCaption(new QGroupBox(page), QT_TR_NOOP(" Dati del movimento "), tr);
    details->setObjectName(L("GBDati"));
    auto* dg = new QGridLayout(details);
    int row = 0;
    const auto detail = [&](const char* caption, QLabel*& label, const char* name) {
        dg->addWidget(TrCaption(new QLabel(details), caption, tr), row, 0);
        label = Shown(details, name);
        label->setWordWrap(true);
        dg->addWidget(label, row++, 1);
    };
    detail(QT_TR_NOOP("Cap./Art."), p.LblCapArt, "LblCapArt");
    detail(QT_TR_NOOP("C.d.R."), p.LblCdr, "LblCdr");
    detail(side == QLatin1String("S") ? QT_TR_NOOP("Impegno") : QT_TR_NOOP("Accertamento"), p.LblMovimento, "LblMovimento");
    detail(side == QLatin1String("S") ? QT_TR_NOOP("Mandato") : QT_TR_NOOP("Reversale"), p.LblOrdinativo, "LblOrdinativo");
    detail(QT_TR_NOOP("Atto"), p.LblAtto, "LblAtto");
    detail(QT_TR_NOOP("Causale"), p.LblCausale, "LblCausale");
    detail(QT_TR_NOOP("Centro di costo"), p.LblCdc, "LblCdc");
    detail(QT_TR_NOOP("Importo"), p.LblImporto, "LblImporto");
    detail(side == QLatin1String("S") ? QT_TR_NOOP("Creditore") : QT_TR_NOOP("Debitore"), p.LblCredDeb, "LblCredDeb");
    detail(QT_TR_NOOP("Cod. Gest."), p.LblCodGest, "LblCodGest");
    // Only the expenditure page gets a due date row; on the revenue page LblScadenza is not
    // created, and MostraDettaglio tests for that.
    if (side == QLatin1String("S"))
        detail(QT_TR_NOOP("Scadenza"), p.LblScadenza, "LblScadenza");
    p.LblContabilizzato = TrCaption(new QLabel(details), QT_TR_NOOP("CONTABILIZZATO"), tr);
    p.LblContabilizzato->setObjectName(L("LblContabilizzato"));
    p.LblContabilizzato->setStyleSheet(L("color: red; font-weight: bold"));
    dg->addWidget(p.LblContabilizzato, row++, 0, 1, 2);
    auto* commands = new QHBoxLayout;
    const auto command = [&](QPushButton*& b, const char* name, const char* caption) { b = CommandButton(details, commands, name, caption, tr); };
    command(p.BtnInserimento, "BtnInserimento", QT_TR_NOOP("Inserimento"));
    command(p.BtnModifica, "BtnModifica", QT_TR_NOOP("Modifica"));
    command(p.BtnCancella, "BtnCancella", QT_TR_NOOP("Cancella"));
    command(p.BtnModAtto, "BtnModAtto", side == QLatin1String("S") ? QT_TR_NOOP("Modifica Atto/Scad.") : QT_TR_NOOP("Modifica Atto"));
    dg->addLayout(commands, row++, 0, 1, 2);
    body->addWidget(details, 2);
    v->addLayout(body, 1);

    if (side == QLatin1String("S")) {
        auto* avail = new QGridLayout;
        BtnControlloDisp = TrCaption(new QPushButton(page), QT_TR_NOOP("Controllo disponibilità"), tr);
        BtnControlloDisp->setObjectName(L("BtnControlloDisp"));
        BtnGeneraMandati = TrCaption(new QPushButton(page), QT_TR_NOOP("Genera Mandati"), tr);
        BtnGeneraMandati->setObjectName(L("BtnGeneraMandati"));
        BtnAnnullaDisp = TrCaption(new QPushButton(page), QT_TR_NOOP("Annulla"), tr);
        BtnAnnullaDisp->setObjectName(L("BtnAnnullaDisp"));
        for (QPushButton* b : {BtnControlloDisp, BtnGeneraMandati, BtnAnnullaDisp})
            b->setAutoDefault(false);
        GridConDisp = new QTableWidget(page);
        GridConDisp->setObjectName(L("GridConDisp"));
        GridSenzaDisp = new QTableWidget(page);
        GridSenzaDisp->setObjectName(L("GridSenzaDisp"));
        for (QTableWidget* t : {GridConDisp, GridSenzaDisp}) {
            t->setEditTriggers(QAbstractItemView::NoEditTriggers);
            t->setSelectionBehavior(QAbstractItemView::SelectRows);
            t->verticalHeader()->hide();
            t->setColumnCount(6);
        }
        LblTotConDisp = Shown(page, "LblTotConDisp");
        LblTotSenzaDisp = Shown(page, "LblTotSenzaDisp");
        avail->addWidget(TrCaption(new QLabel(page), QT_TR_NOOP("Movimenti con disponibilità"), tr), 0, 0);
        avail->addWidget(TrCaption(new QLabel(page), QT_TR_NOOP("   Movimenti senza disponibilità"), tr), 0, 1);
        avail->addWidget(GridConDisp, 1, 0);
        avail->addWidget(GridSenzaDisp, 1, 1);
        avail->addWidget(LblTotConDisp, 2, 0, Qt::AlignRight);
        avail->addWidget(LblTotSenzaDisp, 2, 1, Qt::AlignRight);
        auto* ab = new QHBoxLayout;
        ab->addWidget(BtnControlloDisp);
        ab->addStretch(1);
        ab->addWidget(BtnAnnullaDisp);
        ab->addWidget(BtnGeneraMandati);
        avail->addLayout(ab, 3, 0, 1, 2);
        v->addLayout(avail);
        connect(BtnControlloDisp, &QPushButton::clicked, this, [this] { ControlloDisponibilita(); });
        connect(BtnGeneraMandati, &QPushButton::clicked, this, [this] { GeneraMandati(); });
        connect(BtnAnnullaDisp, &QPushButton::clicked, this, [this] { AnnullaDisponibilita(); });
    } else {
        auto* gr = new QHBoxLayout;
        LblGeneraRev = Shown(page, "LblGeneraRev");
        LblGeneraRev->setWordWrap(true);
        BtnGeneraReversali = TrCaption(new QPushButton(page), QT_TR_NOOP("Genera Reversali"), tr);
        BtnGeneraReversali->setObjectName(L("BtnGeneraReversali"));
        BtnGeneraReversali->setAutoDefault(false);
        gr->addWidget(LblGeneraRev, 1);
        gr->addWidget(BtnGeneraReversali);
        v->addLayout(gr);
        connect(BtnGeneraReversali, &QPushButton::clicked, this, [this] { GeneraReversali(); });
    }

    QTreeWidget* tree = p.Tree;
    // Deselecting from inside this handler raises selectionChanged again. The second pass finds
    // none of those rows selected any more, so the recursion ends.
    connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [tree] {
        // a posted movement, or one without a positive amount, never stays selected
        // (through the selection model: an item's own flag is set again when its setSelected returns)
        QItemSelectionModel* m = tree->selectionModel();
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* it = tree->topLevelItem(i);
            if (m->isRowSelected(i, QModelIndex()) && (it->data(0, kPostedRole).toBool() || it->data(0, kCentsRole).toLongLong() <= 0))
                m->select(tree->model()->index(i, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        }
    });
    connect(tree, &QTreeWidget::currentItemChanged, this, [this] { MostraDettaglio(); });
    connect(p.BtnSelTutti, &QToolButton::toggled, this, [this](bool on) { SelezionaTutti(on); });
    connect(p.BtnApplicaRicerca, &QPushButton::clicked, this, [this] { ApplicaRicerca(); });
    // Reopening the list rebuilds the tree and loses the selection, so it is made again when the
    // select-all button is down.
    connect(p.BtnEscludiContab, &QToolButton::toggled, this, [this] {
        ApplicaRicerca();
        SelezionaTutti(PageOf(m_side).BtnSelTutti->isChecked());
    });
    // Before the list has been opened there is nothing to reorder; the new choice is read the next
    // time ApriMovimenti runs.
    connect(p.CBOrdina, &QComboBox::currentIndexChanged, this, [this] {
        if (CFMovimenti->active())
            ApriMovimenti();
    });
    // The chosen group goes into m_pageGroup before the list is reopened, because ApriMovimenti
    // and the stored calls take the group from there. Capturing p by reference relies on it being
    // one of the form's own page members, Spesa or Entrata.
    connect(p.CBGruppo, &QComboBox::currentIndexChanged, this, [this, &p] {
        if (!CFMovimenti->active())
            return;
        m_pageGroup = p.CBGruppo->currentText();
        ApriMovimenti();
        SelezionaTutti(p.BtnSelTutti->isChecked());
    });
    connect(p.BtnInserimento, &QPushButton::clicked, this, [this] { Inserimento(); });
    connect(p.BtnModifica, &QPushButton::clicked, this, [this] { Modifica(); });
    connect(p.BtnCancella, &QPushButton::clicked, this, [this] { Cancella(); });
    connect(p.BtnModAtto, &QPushButton::clicked, this, [this] { ModificaAtto(); });
}

void TFormContStip::buildGenerated(QWidget* page)
{
    page->setObjectName(L("PgGenerati"));
    auto* v = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    LblGenerati = Shown(page, "LblGenerati");
    left->addWidget(LblGenerati);
    TreeGenerati = new QTreeWidget(page);
    TreeGenerati->setObjectName(L("TreeGenerati"));
    TreeGenerati->setHeaderHidden(true);
    TreeGenerati->setRootIsDecorated(false);
    left->addWidget(TreeGenerati, 1);
    v->addLayout(left, 1);
    auto* details = TrCaption(new QGroupBox(page), QT_TR_NOOP(" Dati del movimento "), tr);
    auto* g = new QGridLayout(details);
    int row = 0;
    const auto detail = [&](const char* caption, QLabel*& label, const char* name) {
        g->addWidget(TrCaption(new QLabel(details), caption, tr), row, 0);
        label = Shown(details, name);
        label->setWordWrap(true);
        g->addWidget(label, row++, 1);
    };
    detail(QT_TR_NOOP("Numero"), LblOrdNumero, "LblOrdNumero");
    detail(QT_TR_NOOP("Importo"), LblOrdImporto, "LblOrdImporto");
    detail(QT_TR_NOOP("Oggetto"), LblOrdOggetto, "LblOrdOggetto");
    detail(QT_TR_NOOP("Cap./Art."), LblOrdCapArt, "LblOrdCapArt");
    detail(QT_TR_NOOP("Beneficiario"), LblOrdCredDeb, "LblOrdCredDeb");
    g->setRowStretch(row, 1);
    v->addWidget(details, 1);
    connect(TreeGenerati, &QTreeWidget::currentItemChanged, this, [this] { MostraGenerato(); });
}

int TFormContStip::CurrentPage() const { return Pages->currentIndex(); }

bool TFormContStip::call(const QString& function, QStringList& args)
{
    // The argument list is changed by the call: entries passed as "?" hold the returned values
    // afterwards, and callers read them back by position.
    return CallStoredFunction(TreasuryProc(), m_package, function, args);
}

QString TFormContStip::year() const { return CBAnno->currentText().trimmed(); }
QString TFormContStip::group() const { return CBGruppo->currentText().trimmed(); }

QStringList TFormContStip::yearGroup() const
{
    if (m_kind == 1)
        return {};
    // Kind 1 calls take neither a year nor a group, so nothing is added to their arguments. For
    // the others the group shown on the movements page wins over the one chosen on the start page,
    // which may be blank.
    return {year(), m_pageGroup.isEmpty() ? group() : m_pageGroup};
}

void TFormContStip::LeggiApplicazionePersonale()
{
    // Cleared first, so a missing option or an unknown letter leaves the package empty, and
    // TestLinkPaghe then stops the wizard. The letter decides the pair: E gives kind 0, A kind 1,
    // P kind 2.
    m_package.clear();
    m_kind = 0;
    TCVOraQuery q(TreasurySession(), L("SELECT OPZIONE FROM CFOPZIONI WHERE DESOPZIONE = 'APPLPERSONALE'"));
    q.open();
    const QString v = q.isEmpty() ? QString() : FirstLanguage(q.fieldByName(L("OPZIONE"))->asString()).trimmed();
    q.close();
    if (v == QLatin1String("E")) {
        m_kind = 0;
        m_package = L("pkContabDromal");
    } else if (v == QLatin1String("A")) {
        m_kind = 1;
        m_package = L("pkContabAmbrel");
    } else if (v == QLatin1String("P")) {
        m_kind = 2;
        m_package = L("pkContabPaghe");
    }
    // The instructions on the start page differ by kind, so they are written again now that it is
    // known.
    retranslateUi();
}

bool TFormContStip::TestLinkPaghe()
{
    if (m_package.isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Nessuna sorgente del personale è configurata (opzione APPLPERSONALE)."), IconWarning, BtnOk);
        return false;
    }
    // Kind 2 is accepted without a link test.
    if (m_kind == 2)
        return true;
    QStringList args;
    return call(L("fnCPDBLinkPagheTest"), args);
}

void TFormContStip::CaricaAnniGruppi()
{
    QStringList args{GetSessionCode(), L("?")};
    // On failure CFGruppi keeps its empty SQL, which fillGroups takes as the sign that there are
    // no groups to load.
    if (!call(L("fnVwCPGruppiPaghe"), args) || !ValidViewName(args.at(1)))
        return;
    CFAnni->close();
    CFAnni->setSql(L("SELECT DISTINCT CODANNOGRUPPOCONT FROM %1 ORDER BY CODANNOGRUPPOCONT").arg(args.at(1)));
    CFAnni->open();
    CFGruppi->close();
    CFGruppi->setSql(L("SELECT CODANNOGRUPPOCONT, QTAGRUPPOCONT, CODENTEAZ FROM %1 WHERE CODANNOGRUPPOCONT = :ANNO ORDER BY QTAGRUPPOCONT")
                         .arg(args.at(1)));
    // Without the block, each change of the current year while the list is being filled would
    // reload the groups. They are loaded once at the end instead.
    const QSignalBlocker block(CBAnno);
    CBAnno->clear();
    for (CFAnni->first(); !CFAnni->eof(); CFAnni->next())
        CBAnno->addItem(CFAnni->fieldByName(L("CODANNOGRUPPOCONT"))->asString());
    CBAnno->setCurrentIndex(CBAnno->count() > 0 ? 0 : -1);
    fillGroups(CBGruppo, QString());
}

void TFormContStip::fillGroups(QComboBox* combo, const QString& chosen)
{
    const QSignalBlocker block(combo);
    combo->clear();
    // Only the start page offers a blank entry, as choosing a group is optional there. The
    // movements pages show one group at a time, so their lists hold real groups.
    if (combo == CBGruppo)
        combo->addItem(QString());
    if (CFGruppi->sql().isEmpty() || year().isEmpty())
        return;
    CFGruppi->close();
    CFGruppi->paramByName(L("ANNO")).setAsInteger(year().toLongLong());
    CFGruppi->open();
    for (CFGruppi->first(); !CFGruppi->eof(); CFGruppi->next())
        combo->addItem(CFGruppi->fieldByName(L("QTAGRUPPOCONT"))->asString());
    // When the chosen text is not in the list, the first entry is taken: the blank one on the
    // start page, the first real group on a movements page, or nothing if that list is empty. With
    // groups 1, 2 and 3, chosen "2" gives index 1 on a movements page and 2 on the start page.
    const int at = combo->findText(chosen);
    combo->setCurrentIndex(at >= 0 ? at : (combo == CBGruppo ? 0 : (combo->count() > 0 ? 0 : -1)));
}

void TFormContStip::ImpostaParte(const QString& side)
{
    m_side = side;
    // The query still holds the rows of the side shown before, so it is closed as m_side changes
    // and before the new side's tree is used.
    CFMovimenti->close();
    if (side == QLatin1String("S"))
        m_confirmed = false;
    PageOf(side).Tree->clear();
}

bool TFormContStip::ImportaMovimenti()
{
    QStringList args;
    if (m_kind == 1) {
        args = {m_side, GetSessionCode()};
    } else {
        QString body;
        // CODENTEAZ is read from the row on which fillGroups left CFGruppi; without groups it goes
        // out empty.
        if (CFGruppi->active() && !CFGruppi->isEmpty())
            body = CFGruppi->fieldByName(L("CODENTEAZ"))->asString();
        args = {body, year(), group(), m_side, GetSessionCode()};
    }
    // A successful import counts as holding the rows, just as a lock does, so RilasciaMovimenti
    // will give them back later.
    m_locked = call(L("fnCPDisponibMandRevImport"), args);
    return m_locked;
}

bool TFormContStip::BloccaMovimenti()
{
    QStringList args = yearGroup();
    args << m_side << GetSessionCode() << QString() << L("?");
    // yearGroup() prefers m_pageGroup, which can still hold the group of an earlier pass through
    // the wizard. The lock must follow the present choice on the start page, so that slot is
    // overwritten.
    if (m_kind != 1)
        args[1] = group();
    m_locked = call(L("fnCPDisponibMandRevRLkDph"), args);
    return m_locked;
}

void TFormContStip::RilasciaMovimenti()
{
    // Does nothing when no rows are held, so it may be called both on return to the start page and
    // again from done().
    if (!m_locked || m_package.isEmpty())
        return;
    QStringList args = yearGroup();
    args << m_side << GetSessionCode();
    call(L("fnCPDisponibMandRevRls"), args);
    // Cleared whatever the call answered, so a refused release is not tried again.
    m_locked = false;
}

void TFormContStip::Avanti()
{
    if (CurrentPage() != PgStart)
        return;
    m_goingBack = false;
    // Has to come first: the import, the lock and the list all read m_side. For expenditure it
    // also drops the result of an earlier availability check.
    ImpostaParte(RbEntrata->isChecked() ? L("E") : L("S"));
    bool ok = false;
    bool asked = false;
    // Kind 2 has no import, so the question is skipped and it goes on to lock the rows already
    // there. For the others, asked becomes true only on a yes.
    if (m_kind != 2) {
        asked = ShowMsgDlg(windowTitle(), tr("Vuoi importare i dati dal personale?"), IconInfo, BtnSi | BtnNo) == ResultYes;
        if (asked)
            ok = ImportaMovimenti();
    }
    if (!asked) {
        // The count covers the whole table, not just this session's rows; when it is empty there
        // is nothing to lock and the wizard stays where it is.
        TCVOraQuery count(TreasurySession(), L("SELECT COUNT(*) AS NUMREC FROM CPDISPONIBMANDREV"));
        count.open();
        const bool none = count.fieldByName(L("NUMREC"))->asInteger() == 0;
        count.close();
        if (none)
            return;
        ok = BloccaMovimenti();
    }
    if (!ok)
        return;
    // With the group left blank, the movements page starts on the first group of the year.
    // fillGroups blocks the combo's signals, so m_pageGroup is set by hand here.
    m_pageGroup = m_kind == 1 ? QString() : group();
    if (m_kind != 1 && m_pageGroup.isEmpty()) {
        fillGroups(PageOf(m_side).CBGruppo, QString());
        m_pageGroup = PageOf(m_side).CBGruppo->currentText();
    }
    ApriMovimenti();
    // Tested before the page is changed, so an empty result leaves the user on the start page,
    // free to choose again.
    if (CFMovimenti->isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Movimenti non disponibili."), IconWarning, BtnOk);
        return;
    }
    VaiAPagina(m_side == QLatin1String("S") ? PgSpesa : PgEntrata);
    PageOf(m_side).Tree->setFocus();
}

void TFormContStip::ApriMovimenti()
{
    TPaginaMovimenti& p = PageOf(m_side);
    CFMovimenti->close();
    // MIN makes the subquery return a single value even when a code has several descriptions; a
    // plain select could yield more than one row there.
    QString sql = L("SELECT m.*, (SELECT MIN(g.DESGEST) FROM CFCODGESTS g WHERE g.CODGEST = m.CODGEST) AS DESGEST FROM CPDISPONIBMANDREV m "
                    "WHERE m.CODPARTE = :PARTE AND m.CODSES = :SES AND m.CODAPPL = :APPL");
    if (m_kind != 1)
        sql += L(" AND m.CODANNOGRUPPOCONT = :ANNO AND m.QTAGRUPPOCONT = :GRUPPO");
    CFMovimenti->setSql(sql);
    const int order = p.CBOrdina->currentIndex();
    // IDDISPONIB closes each ordering, so rows with equal values keep a fixed order between
    // openings. Index 2, for example, gives "CAP, ART, CODCDC, IDDISPONIB". The index is checked
    // because the combo may have no current entry.
    CFMovimenti->setOrderBy(order > 0 && order < int(std::size(kOrders)) ? L(kOrders[order]) + L(", IDDISPONIB") : L("IDDISPONIB"));
    QStringList conditions;
    // The column name doubles as the parameter name: 120 typed in the chapter box adds "CAP =
    // :CAP", and an empty box adds nothing. The filled conditions are joined with AND.
    const auto condition = [&](QLineEdit* e, const char* column) {
        if (!e->text().trimmed().isEmpty())
            conditions << L("%1 = :%1").arg(L(column));
    };
    condition(p.EdtRicNum, "NUMACCIMP");
    condition(p.EdtRicCap, "CAP");
    condition(p.EdtRicArt, "ART");
    condition(p.EdtRicCred, "IDDEBBEN");
    // COALESCE is needed because a null compared with <> 'S' is not true in SQL, and movements
    // with no indicator would be hidden along with the posted ones.
    if (p.BtnEscludiContab->isChecked())
        conditions << L("COALESCE(INDCONTABILIZZATO, 'N') <> 'S'");
    CFMovimenti->setFilterSql(conditions.join(L(" AND ")));
    CFMovimenti->paramByName(L("PARTE")).setAsString(m_side);
    CFMovimenti->paramByName(L("SES")).setAsInteger(GetSessionCode().toLongLong());
    // These are the same letters that the option uses, worked back from the kind.
    CFMovimenti->paramByName(L("APPL")).setAsString(m_kind == 0 ? L("E") : m_kind == 1 ? L("A") : L("P"));
    if (m_kind != 1) {
        CFMovimenti->paramByName(L("ANNO")).setAsInteger(year().toLongLong());
        CFMovimenti->paramByName(L("GRUPPO")).setAsInteger(m_pageGroup.toLongLong());
    }
    // Uses the same test as the conditions above, so a parameter is bound exactly when the filter
    // names it. Binding comes after setSql and setFilterSql, which bring the parameters in.
    const auto bind = [&](QLineEdit* e, const char* column) {
        if (!e->text().trimmed().isEmpty())
            CFMovimenti->paramByName(L(column)).setAsInteger(e->text().trimmed().toLongLong());
    };
    bind(p.EdtRicNum, "NUMACCIMP");
    bind(p.EdtRicCap, "CAP");
    bind(p.EdtRicArt, "ART");
    bind(p.EdtRicCred, "IDDEBBEN");
    CFMovimenti->open();
    RiempiAlbero();
}

NodeLook TFormContStip::LookOf(const TDataSet* ds)
{
    // Three cases count as inconsistent: a movement number and year without IDACCIMP, no IDDEBBEN
    // and no CODBENEFICIARIO, a chapter and article without IDCAPITOLO. Number 12 of 2024 with no
    // IDACCIMP is caught; number 12 without a year is not.
    const bool inconsistent = (!Filled(ds, "IDACCIMP") && Filled(ds, "NUMACCIMP") && Filled(ds, "ESERACCIMP")) ||
        (!Filled(ds, "IDDEBBEN") && !Filled(ds, "CODBENEFICIARIO")) || (!Filled(ds, "IDCAPITOLO") && Filled(ds, "CAP") && Filled(ds, "ART"));
    if (inconsistent)
        return { movements::TFormLeggenda::ColorIncongruous(), false };
    // Tested second, so a posted row that is also inconsistent shows the inconsistent colour with
    // no strike-through. It still cannot stay selected, because that rule reads kPostedRole and
    // not the colour.
    if (Text(ds, "INDCONTABILIZZATO") == QLatin1String("S"))
        return { movements::TFormLeggenda::ColorPosted(), true };
    return { movements::TFormLeggenda::ColorToPost(), false };
}

void TFormContStip::RiempiAlbero()
{
    QTreeWidget* tree = PageOf(m_side).Tree;
    // Keeps currentItemChanged from calling MostraDettaglio, which moves the cursor of CFMovimenti
    // while this loop is walking it. The details are refreshed once at the end.
    const QSignalBlocker block(tree);
    tree->clear();
    if (!CFMovimenti->active())
        return;
    for (CFMovimenti->first(); !CFMovimenti->eof(); CFMovimenti->next()) {
        const TField* amount = CFMovimenti->fieldByName(L("IMPMANREV"));
        const QDate due = CFMovimenti->fieldByName(L("DTASCADENZA"))->asDate();
        auto* it = new QTreeWidgetItem(tree, {Text(CFMovimenti, "IDDEBBEN") + L(" - ") + Text(CFMovimenti, "DESBENEFICIARIO"),
                                              FormatCurrency(amount->asAmount()), due.isValid() ? FormatDate(due) : QString(),
                                              Text(CFMovimenti, "DESELAB")});
        it->setData(0, kIdRole, CFMovimenti->fieldByName(L("IDDISPONIB"))->asInteger());
        it->setData(0, kPostedRole, Text(CFMovimenti, "INDCONTABILIZZATO") == QLatin1String("S"));
        it->setData(0, kCentsRole, qlonglong(amount->asAmount().cents()));
        const NodeLook look = LookOf(CFMovimenti);
        QFont font = it->font(0);
        font.setStrikeOut(look.struckOut);
        for (int c = 0; c < 4; ++c) {
            it->setForeground(c, look.color);
            it->setFont(c, font);
        }
    }
    CFMovimenti->first();
    // NoUpdate makes the first row current without selecting it; otherwise the first movement
    // would be chosen for generation just by opening the list.
    if (tree->topLevelItemCount() > 0)
        tree->setCurrentItem(tree->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    MostraDettaglio();
}

QList<qint64> TFormContStip::SelectedIds() const
{
    QList<qint64> out;
    const QTreeWidget* tree = (m_side == QLatin1String("E") ? Entrata : Spesa).Tree;
    // Walks the rows from top to bottom, so the ids come in the order shown and not in the order
    // of the clicks.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->selectionModel()->isRowSelected(i, QModelIndex()))
            out << tree->topLevelItem(i)->data(0, kIdRole).toLongLong();
    return out;
}

void TFormContStip::MostraDettaglio()
{
    TPaginaMovimenti& p = PageOf(m_side);
    QTreeWidgetItem* it = p.Tree->currentItem();
    // The locate also moves CFMovimenti to the current row, and the texts below are read from
    // there. When it fails, show() blanks the labels whatever text it was given.
    const bool found = it && CFMovimenti->active() && CFMovimenti->locate(L("IDDISPONIB"), it->data(0, kIdRole));
    const auto show = [&](QLabel* l, const QString& text) {
        if (l)
            l->setText(found ? text : QString());
    };
    // The separator appears only when both parts are filled: 100 and 2 give "100/2", while 100
    // with no article gives "100".
    const auto join = [&](const char* a, const char* b, const QString& sep) {
        const QString x = Text(CFMovimenti, a), y = Text(CFMovimenti, b);
        return x.isEmpty() || y.isEmpty() ? x + y : x + sep + y;
    };
    show(p.LblCapArt, join("CAP", "ART", L("/")));
    show(p.LblMovimento, join("NUMACCIMP", "ESERACCIMP", L("/")));
    show(p.LblOrdinativo, join("NUMMANREV", "ESERMANREV", L("/")));
    QString act;
    // The movement carries just the id of its act; the text comes from CFAttiEsec, so an act that
    // is not in that list leaves the label empty.
    if (found && Filled(CFMovimenti, "IDATTO") && CFAttiEsec->active() &&
        CFAttiEsec->locate(L("IDATTO"), CFMovimenti->fieldByName(L("IDATTO"))->value()))
        act = Text(CFAttiEsec, "DESESTESA");
    show(p.LblAtto, act);
    show(p.LblCausale, Text(CFMovimenti, "DESELAB"));
    show(p.LblCdc, join("CODCDC", "DESCDC", L("  ")));
    show(p.LblImporto, found ? FormatCurrency(CFMovimenti->fieldByName(L("IMPMANREV"))->asAmount()) : QString());
    show(p.LblCredDeb, join("IDDEBBEN", "DESBENEFICIARIO", L("  ")));
    show(p.LblCodGest, join("CODGEST", "DESGEST", L("  ")));
    const QDate due = found ? CFMovimenti->fieldByName(L("DTASCADENZA"))->asDate() : QDate();
    show(p.LblScadenza, due.isValid() ? FormatDate(due) : QString());
    show(p.LblCdr, QString());
    p.LblContabilizzato->setVisible(found && Text(CFMovimenti, "INDCONTABILIZZATO") == QLatin1String("S"));
    // Shared through a static call, so the code of the row shown is known to the movement dialog
    // before it opens; it is emptied when no row is found.
    TFormDlgMovContab::SetCurrentCodGest(found ? Text(CFMovimenti, "CODGEST") : QString());
    AggiornaPulsanti();
}

void TFormContStip::TogliContabilizzati()
{
    QTreeWidget* tree = PageOf(m_side).Tree;
    QItemSelectionModel* m = tree->selectionModel();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = tree->topLevelItem(i);
        // The same test as in the selectionChanged handler: posted rows and amounts of zero or
        // less are taken out. The two have to change together.
        if (m->isRowSelected(i, QModelIndex()) && (it->data(0, kPostedRole).toBool() || it->data(0, kCentsRole).toLongLong() <= 0))
            m->select(tree->model()->index(i, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
}

void TFormContStip::SelezionaTutti(bool on)
{
    QTreeWidget* tree = PageOf(m_side).Tree;
    // Silences the signals of the tree itself; its selection model is a separate object and goes
    // on reporting changes.
    const QSignalBlocker block(tree);
    tree->clearSelection();
    if (on) {
        tree->selectAll();
        TogliContabilizzati();
    }
}

void TFormContStip::ApplicaRicerca()
{
    if (!CFMovimenti->active())
        return;
    ApriMovimenti();
}

bool TFormContStip::MarcaSelezionati()
{
    // The earlier marks are cleared first for the whole side, year and group. Otherwise a movement
    // marked in a previous check and since deselected would still be taken into the next one.
    QStringList args{L("N")};
    args << yearGroup() << m_side << GetSessionCode();
    if (!call(L("fnCPDisponibMandRevDesel"), args))
        return false;
    // One call for each movement, ending at the first refusal. Callers must then give up, because
    // only part of the selection may be marked.
    for (qint64 id : SelectedIds()) {
        QStringList one{QString::number(id), GetSessionCode()};
        if (!call(L("fnCPDisponibMandRevSel"), one))
            return false;
    }
    return true;
}

void TFormContStip::RiempiGriglia(QTableWidget* grid, TCVOraQuery* q, bool with, QLabel* total)
{
    // The fifth column shows the available amount for covered movements and the reason, as text,
    // for the others. The names must stay in step with the header labels set below.
    const char* columns[] = {"NUMACCIMP", "ESERACCIMP", "CAP", "ART", with ? "IMPDISPONIB" : "DESRISDISPONIB", "IMPMANREV"};
    grid->setHorizontalHeaderLabels({tr("Impegno n."), tr("Anno"), tr("Cap"), tr("Art"), with ? tr("Disponibilità") : tr("Indisponib."),
                                     tr("Importo")});
    grid->setRowCount(0);
    Amount sum;
    // A closed query leaves the grid empty with the starting total, which is what shows when the
    // check could not be run.
    if (q->active()) {
        int r = 0;
        const QColor tint = with ? QColor(207, 211, 224) : QColor(238, 208, 187);
        for (q->first(); !q->eof(); q->next(), ++r) {
            grid->insertRow(r);
            for (int c = 0; c < 6; ++c) {
                const TField* f = q->fieldByName(L(columns[c]));
                const bool amount = f->dataType() == FieldType::Amount;
                auto* item = new QTableWidgetItem(f->isNull() ? QString() : amount ? FormatCurrency(f->asAmount()) : f->asString());
                // Each cell carries the movement's id, so a row can be traced back from whichever
                // column is at hand.
                item->setData(Qt::UserRole, q->fieldByName(L("IDDISPONIB"))->asInteger());
                if (r % 2 == 1)
                    item->setBackground(tint);
                grid->setItem(r, c, item);
            }
            // Adds up the amounts to be paid, not the available ones, in both grids.
            sum = sum + q->fieldByName(L("IMPMANREV"))->asAmount();
        }
    }
    total->setText(FormatCurrency(sum));
}

void TFormContStip::ControlloDisponibilita()
{
    // Without a selection the marking would just clear the old marks, and the check would have
    // nothing to work on.
    if (SelectedIds().isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Bisogna selezionare i movimenti dai quali generare i mandati."), IconWarning, BtnOk);
        return;
    }
    if (MarcaSelezionati()) {
        CFMovimenti->disableControls();
        // The two result queries are closed before the call, so a refused check leaves them closed
        // and both grids are emptied below.
        CFMovConDisp->close();
        CFMovSenzaDisp->close();
        QStringList args = yearGroup();
        args << GetSessionCode() << L("?");
        if (call(L("fnCPControlloDisponib"), args)) {
            for (TCVOraQuery* q : {CFMovConDisp, CFMovSenzaDisp}) {
                q->paramByName(L("SES")).setAsInteger(GetSessionCode().toLongLong());
                q->open();
            }
            // The outcome counts only as a whole: three movements with cover and none without
            // confirm it, two with cover and one without do not. An empty result does not confirm
            // either.
            m_confirmed = !CFMovConDisp->isEmpty() && CFMovSenzaDisp->isEmpty();
        }
        CFMovimenti->enableControls();
    }
    RiempiGriglia(GridConDisp, CFMovConDisp, true, LblTotConDisp);
    RiempiGriglia(GridSenzaDisp, CFMovSenzaDisp, false, LblTotSenzaDisp);
    // the movements again, with only the marked ones still selected
    const QList<qint64> before = SelectedIds();
    // Rebuilds the tree and drops its selection, which is why the ids were collected just before.
    ApriMovimenti();
    QTreeWidget* tree = Spesa.Tree;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = tree->topLevelItem(i);
        const qint64 id = it->data(0, kIdRole).toLongLong();
        bool marked = false;
        // FLSELEZIONE is read from the reopened rows, so a movement stays selected only if it was
        // selected before and the server has it marked.
        if (CFMovimenti->locate(L("IDDISPONIB"), id))
            marked = Text(CFMovimenti, "FLSELEZIONE") == QLatin1String("S");
        it->setSelected(before.contains(id) && marked);
    }
    // If the check passed, this disables the tree and the edit buttons, so the selection stays
    // equal to what was checked until Annulla is pressed.
    AggiornaPulsanti();
}

void TFormContStip::AnnullaDisponibilita()
{
    // Only the confirmation is dropped here. The marks stay on the server, and the next
    // MarcaSelezionati clears them before setting new ones.
    m_confirmed = false;
    AggiornaPulsanti();
}

bool TFormContStip::GeneraOrdinativi(bool revenue, const QString& subject, const QString& stamp, const QString& destination)
{
    const int o = PageOf(m_side).CBOrdina->currentIndex();
    // Only kind 1 takes the ordering as an argument; with none chosen the word NULL is sent in its
    // place.
    const QString order = o > 0 && o < int(std::size(kOrders)) ? L(kOrders[o]) : L("NULL ");
    QStringList args;
    // The calls differ by kind and side: kind 1 sends the ordering and leaves out year, group and
    // subject, and revenue adds an empty value and the destination. In all four forms the last two
    // entries are the returned ones, and the next step counts on that.
    if (m_kind == 1)
        args = revenue ? QStringList{stamp, QString(), destination, order, GetSessionCode(), L("?"), L("?")}
                       : QStringList{stamp, order, GetSessionCode(), L("?"), L("?")};
    else
        args = revenue ? QStringList{year(), m_pageGroup, subject, stamp, QString(), destination, GetSessionCode(), L("?"), L("?")}
                       : QStringList{year(), m_pageGroup, subject, stamp, GetSessionCode(), L("?"), L("?")};
    const bool ok = call(revenue ? L("fnCPGeneraRev") : L("fnCPGeneraMand"), args);
    // The run is the entry before the last. For kind 1 expenditure the list has five entries, so
    // it is read at index 3.
    const QString run = args.at(args.size() - 2);
    QStringList view = m_kind == 1 ? QStringList{run, GetSessionCode(), L("?")} : QStringList{year(), m_pageGroup, run, GetSessionCode(), L("?")};
    // Reset before the view is asked for, so the orders of an earlier run cannot pass for the
    // result of this one.
    m_generated = false;
    if (ok && call(revenue ? L("fnVwCPRevGenerate") : L("fnVwCPMandGenerati"), view))
        ApriGenerati(view.last());
    // Reports the generation alone. A run that succeeded but whose view could not be opened also
    // returns true, and the caller tells the cases apart through m_generated.
    return ok;
}

void TFormContStip::ApriGenerati(const QString& view)
{
    CFMovGenerati->close();
    TreeGenerati->clear();
    // Leaves with the list empty, so m_generated stays false as GeneraOrdinativi set it.
    if (!ValidViewName(view))
        return;
    const bool revenue = m_side == QLatin1String("E");
    CFMovGenerati->setSql(L("SELECT * FROM %1 ORDER BY %2").arg(view, revenue ? L("NUMREV") : L("NUMMAND")));
    CFMovGenerati->open();
    for (CFMovGenerati->first(); !CFMovGenerati->eof(); CFMovGenerati->next()) {
        auto* it = new QTreeWidgetItem(TreeGenerati, {L("N° ") + Text(CFMovGenerati, revenue ? "NUMREV" : "NUMMAND") + L("   del  ") +
                                                      Text(CFMovGenerati, "ESER")});
        it->setData(0, kIdRole, CFMovGenerati->fieldByName(revenue ? L("IDREV") : L("IDMAND"))->asInteger());
    }
    // Having a view is not enough: at least one order must be in it for the wizard to move on to
    // the result page.
    m_generated = TreeGenerati->topLevelItemCount() > 0;
}

void TFormContStip::MostraGenerato()
{
    QTreeWidgetItem* it = TreeGenerati->currentItem();
    const bool revenue = m_side == QLatin1String("E");
    // The key column depends on the side, IDREV or IDMAND, and must be the one ApriGenerati stored
    // on the item.
    const bool found = it && CFMovGenerati->active() && CFMovGenerati->locate(revenue ? L("IDREV") : L("IDMAND"), it->data(0, kIdRole));
    const auto date = [&](const char* f) {
        const QDate d = found ? CFMovGenerati->fieldByName(L(f))->asDate() : QDate();
        // A value that cannot be read as a date is shown as the text it has, rather than left out.
        return d.isValid() ? FormatDate(d) : Text(CFMovGenerati, f);
    };
    LblOrdNumero->setText(found ? Text(CFMovGenerati, revenue ? "NUMREV" : "NUMMAND") + L("/") + Text(CFMovGenerati, "ESER") + L(" - ") +
                                      date(revenue ? "DTAREV" : "DTAMAND")
                                : QString());
    LblOrdImporto->setText(found ? FormatCurrency(CFMovGenerati->fieldByName(L("IMPINI"))->asAmount()) : QString());
    LblOrdOggetto->setText(found ? Text(CFMovGenerati, "OGGETTO") : QString());
    LblOrdCapArt->setText(found ? Text(CFMovGenerati, "CAP") + L("/") + Text(CFMovGenerati, "ART") + L("  ") + Text(CFMovGenerati, "DESANAGRCAP")
                                : QString());
    LblOrdCredDeb->setText(found ? Text(CFMovGenerati, "IDCREDDEB") + L("  ") + Text(CFMovGenerati, revenue ? "DESDEB" : "DESCRED") : QString());
}

void TFormContStip::GeneraMandati()
{
    // The button is disabled until the check has passed; the test repeats that rule for a call
    // that does not come from the button.
    if (m_confirmed)
        Genera(false);
}

void TFormContStip::GeneraReversali()
{
    // Revenue has no availability check, so this is the first point where an empty selection is
    // noticed.
    if (SelectedIds().isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Bisogna selezionare i movimenti dai quali generare le reversali."), IconWarning, BtnOk);
        return;
    }
    Genera(true);
}

void TFormContStip::Genera(bool revenue)
{
    // Kinds other than 1 start from the subject used last in this run of the program. Kind 1 gets
    // a fixed text, as its stored call does not take a subject.
    QString subject = m_kind == 1 ? L("Oggetto Fittizio") : g_subject, second, stamp, destination;
    // An answer other than 1 stops here, before the server is touched. When no confirmation is
    // installed, generation goes ahead with the starting values.
    if (!g_confirm || g_confirm(subject, second, stamp, destination, revenue ? L("C") : L("S")) != 1)
        return;
    if (m_kind != 1)
        g_subject = subject;
    // the revenue side is marked here; the expenditure's marks are those of its check
    if (revenue && !MarcaSelezionati())
        return;
    const bool ok = GeneraOrdinativi(revenue, subject, stamp, destination);
    // Two endings stay on the page: a refused call, for which no message is added here, and a run
    // that went through but produced no orders, which is reported.
    if (!ok || !m_generated) {
        if (ok)
            ShowMsgDlg(windowTitle(),
                       revenue ? tr("Non sono state generate reversali per i movimenti scelti.") : tr("Non sono stati generati mandati per i movimenti scelti."),
                       IconWarning, BtnOk);
        AggiornaPulsanti();
        return;
    }
    m_goingBack = false;
    VaiAPagina(PgGenerati);
}

void TFormContStip::VaiAPagina(int page)
{
    // The page being left is stored before the switch, so Indietro can take the pages back in
    // reverse order.
    m_history.append(CurrentPage());
    Pages->setCurrentIndex(page);
    CambioPagina(false);
}

void TFormContStip::Indietro()
{
    if (m_history.isEmpty())
        return;
    m_goingBack = true;
    // takeLast also removes the entry, so going back leaves no trace and the next step forward
    // starts from the right place.
    Pages->setCurrentIndex(m_history.takeLast());
    CambioPagina(true);
}

void TFormContStip::CambioPagina(bool back)
{
    const int page = CurrentPage();
    // Back at the start the rows are given up and both trees emptied, because another side, year
    // or group may be chosen next.
    if (page == PgStart && back) {
        RilasciaMovimenti();
        CFMovimenti->close();
        for (TPaginaMovimenti* p : {&Spesa, &Entrata}) {
            p->Tree->clearSelection();
            p->Tree->clear();
        }
        m_confirmed = false;
    } else if (page == PgSpesa || page == PgEntrata) {
        TPaginaMovimenti& p = PageOf(m_side);
        // Coming back from the generated orders, the movements are read again since some may now
        // be posted. The selection and the availability check start afresh, so expenditure must be
        // checked again before more orders are made.
        if (back) {
            if (page == PgSpesa)
                m_confirmed = false;
            ApriMovimenti();
            p.Tree->clearSelection();
        } else {
            // Unchecking the button must not call SelezionaTutti, so its signal is held back. On
            // the way forward Avanti has already opened the list, and only the look-ups and the
            // group combo remain to be set.
            const QSignalBlocker block(p.BtnSelTutti);
            p.BtnSelTutti->setChecked(false);
            if (TDMVwContabPaghe* lookups = TDMVwContabPaghe::instance())
                lookups->ApriPerParte(m_side);
            if (m_kind != 1)
                fillGroups(p.CBGruppo, m_pageGroup);
        }
    } else if (page == PgGenerati) {
        LblGenerati->setText(m_side == QLatin1String("E") ? tr("Reversali Generate") : tr("Mandati Generati"));
        // If the first item becomes current here, MostraGenerato runs through the signal; the call
        // below covers an empty list or an item that was already current.
        if (TreeGenerati->topLevelItemCount() > 0)
            TreeGenerati->setCurrentItem(TreeGenerati->topLevelItem(0));
        MostraGenerato();
    }
    // Each page change puts both ordering combos back to the blank entry; the block keeps that
    // from reopening the list.
    for (TPaginaMovimenti* p : {&Spesa, &Entrata}) {
        const QSignalBlocker block(p->CBOrdina);
        p->CBOrdina->setCurrentIndex(0);
    }
    AggiornaPulsanti();
}

void TFormContStip::AggiornaPulsanti()
{
    const int page = CurrentPage();
    GBGruppo->setVisible(m_kind != 1);
    const bool grouped = m_kind != 1;
    // Both pages are set from the same query, but just one of them is on screen, and the page
    // shown next is set again by CambioPagina.
    for (TPaginaMovimenti* p : {&Spesa, &Entrata}) {
        p->PGruppo->setVisible(grouped);
        const bool has = CFMovimenti->active() && !CFMovimenti->isEmpty() && p->Tree->currentItem();
        const bool posted = has && p->Tree->currentItem()->data(0, kPostedRole).toBool();
        // Only expenditure freezes, while a passed check waits for its generation: changing rows,
        // group or selection then would make the orders differ from what was checked.
        const bool frozen = p == &Spesa && m_confirmed;
        p->Tree->setEnabled(!frozen);
        p->CBGruppo->setEnabled(!frozen);
        p->BtnSelTutti->setEnabled(!frozen);
        // On the expenditure side a movement can be added even to an empty list; on the revenue
        // side at least one row must be there.
        p->BtnInserimento->setEnabled(!frozen && (p == &Spesa || (CFMovimenti->active() && !CFMovimenti->isEmpty())));
        p->BtnModifica->setEnabled(!frozen && has && !posted);
        p->BtnCancella->setEnabled(!frozen && has && !posted);
        p->BtnModAtto->setEnabled(!frozen);
    }
    BtnControlloDisp->setEnabled(!m_confirmed);
    // The check and the generation exclude each other: passing the check enables generation, and
    // Annulla gives the check back.
    BtnGeneraMandati->setEnabled(m_confirmed);
    BtnAnnullaDisp->setEnabled(m_confirmed);
    BtnGeneraReversali->setEnabled(CFMovimenti->active() && !CFMovimenti->isEmpty());
    // Kind 1 needs no year. For the others a missing year keeps the wizard from starting.
    BtnAvanti->setEnabled(page == PgStart && (m_kind == 1 || !year().isEmpty()));
    BtnIndietro->setEnabled(page != PgStart && !m_history.isEmpty());
    // Once orders exist the wizard ends with Fine, and Annulla is disabled because closing would
    // not undo them.
    BtnFine->setEnabled(page == PgGenerati);
    BtnAnnulla->setEnabled(page != PgGenerati);
    BtnLeggenda->setEnabled(page == PgSpesa || page == PgEntrata);
}

void TFormContStip::Inserimento()
{
    qint64 id = 0;
    // The dataset is null for a new movement; Modifica passes CFMovimenti, placed on the row to
    // edit.
    TMovimentoContesto ctx{m_package, m_kind, m_side, year(), m_pageGroup, nullptr};
    if (TFormDlgMovContab::ShowForm(L("INSERIMENTO"), ctx, id, this) != QDialog::Accepted)
        return;
    ApriMovimenti();
    QTreeWidget* tree = PageOf(m_side).Tree;
    // The dialog hands the id back through its reference argument. If the search conditions hide
    // the new movement no row matches, and the first one stays current.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->data(0, kIdRole).toLongLong() == id)
            tree->setCurrentItem(tree->topLevelItem(i), 0, QItemSelectionModel::NoUpdate);
}

void TFormContStip::Modifica()
{
    QTreeWidgetItem* it = PageOf(m_side).Tree->currentItem();
    // Other code moves the cursor of CFMovimenti, so the row is looked up again before the dialog
    // reads from it.
    if (!it || !CFMovimenti->locate(L("IDDISPONIB"), it->data(0, kIdRole)))
        return;
    qint64 id = it->data(0, kIdRole).toLongLong();
    TMovimentoContesto ctx{m_package, m_kind, m_side, year(), m_pageGroup, CFMovimenti};
    if (TFormDlgMovContab::ShowForm(L("MODIFICA"), ctx, id, this) != QDialog::Accepted)
        return;
    ApriMovimenti();
    QTreeWidget* tree = PageOf(m_side).Tree;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->data(0, kIdRole).toLongLong() == id)
            tree->setCurrentItem(tree->topLevelItem(i), 0, QItemSelectionModel::NoUpdate);
    MostraDettaglio();
}

void TFormContStip::Cancella()
{
    QTreeWidgetItem* it = PageOf(m_side).Tree->currentItem();
    if (!it)
        return;
    if (ShowMsgDlg(windowTitle(), tr("Sicuri di voler continuare?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return;
    // Acts on the current row, not on the selected ones.
    QStringList args{QString::number(it->data(0, kIdRole).toLongLong()), GetSessionCode()};
    call(L("fnCPDisponibMandRevDel"), args);
    // Reopened whether the call succeeded or not, so the tree shows what the server now holds.
    ApriMovimenti();
}

void TFormContStip::ModificaAtto()
{
    // Works on the whole selection. The ids are copied at the start, so the later reopening of the
    // list does not disturb the loop.
    const QList<qint64> ids = SelectedIds();
    if (ids.isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Bisogna selezionare i movimenti a cui modificare l'Atto"), IconWarning, BtnOk);
        return;
    }
    QString act, clearAct, clearDate, due;
    if (TFormDlgAttoContStip::ShowForm(act, clearAct, clearDate, due, m_side == QLatin1String("S"), this) != QDialog::Accepted)
        return;
    CFMovimenti->disableControls();
    for (qint64 id : ids) {
        // The due date and its clearing flag are sent for revenue too; the dialog is told through
        // its fifth argument whether the side is expenditure.
        QStringList args{QString::number(id), act, clearAct, due, clearDate, GetSessionCode()};
        // Stops at the first refusal. The list is still reopened below, so it shows how far the
        // change got.
        if (!call(L("fnCPDispMandRevAttoDtaScadUpd"), args))
            break;
    }
    CFMovimenti->enableControls();
    ApriMovimenti();
}

void TFormContStip::done(int result)
{
    // Accept, reject and closing the window all end in done(), which makes it the one place for
    // cleaning up. The queries close first, then the held rows are released, then the base class
    // ends the dialog.
    for (TCVOraQuery* q : {CFAnni, CFGruppi, CFMovimenti, CFMovConDisp, CFMovSenzaDisp, CFMovGenerati, CFAttiEsec})
        q->close();
    RilasciaMovimenti();
    QDialog::done(result);
}

void TFormContStip::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(m_caption.isEmpty() ? tr("Contabilizzazione delle retribuzioni") : m_caption);
    LblIstruzioni->setText(m_kind == 1 ? tr("Contabilizzazione guidata per le retribuzioni.\n\nSpecificare l'appartenenza e andare avanti.")
                                       : tr("Contabilizzazione guidata per le retribuzioni.\nSpecificare l'appartenenza e l'anno e andare avanti.\n"
                                            "La scelta del gruppo non è obbligatoria."));
    if (LblGeneraRev)
        LblGeneraRev->setText(
            tr("Per ognuno dei movimenti selezionati verrà generata una reversale con un relativo accertamento, se non specificato"));
    for (TPaginaMovimenti* p : {&Spesa, &Entrata}) {
        const bool revenue = p == &Entrata;
        // Emptying and refilling the combo would otherwise look like a new ordering and reopen the
        // list several times during a language change.
        const QSignalBlocker block(p->CBOrdina);
        const int at = p->CBOrdina->currentIndex();
        p->CBOrdina->clear();
        // The entries stand in the same order as kOrders, whose texts are picked by this index:
        // entry 4, the due date, stands for DTASCADENZA. A new ordering has to be added in both
        // places.
        p->CBOrdina->addItems({QString(), revenue ? tr("Codice Debitore") : tr("Codice Creditore"), tr("Capitolo/Articolo"),
                               revenue ? tr("Accertamento (Eser/Num)") : tr("Impegno (Eser/Num)"), tr("Scadenza"), tr("Importo")});
        // The position is kept across a language change; on the first filling there is none, and
        // the blank entry is taken.
        p->CBOrdina->setCurrentIndex(at < 0 ? 0 : at);
        p->Tree->setHeaderLabels({revenue ? tr("Debitore") : tr("Creditore"), tr("Importo"), tr("Scadenza"), tr("Causale")});
    }
    if (LblGenerati)
        LblGenerati->setText(m_side == QLatin1String("E") ? tr("Reversali Generate") : tr("Mandati Generati"));
}

void TFormContStip::changeEvent(QEvent* event)
{
    // Captions are renewed before the base class handles the event, which still receives it.
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::treasury
