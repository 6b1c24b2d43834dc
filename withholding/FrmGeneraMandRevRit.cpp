/*
 * Walks the user through a three-page wizard that turns revenue orders with withholdings into
 * payment orders. The criteria of the first page become a query on the candidates and a server
 * lock; the rows selected on the second are marked on the server and the generation is run; the
 * third lists what it produced. The widgets share the queries of the data module, and the server
 * calls are tied together by the session code. Open() comes before the dialog is run. m_locked
 * records a lock held, and it is given back on returning to the first page, on closing or on
 * destruction.
 */
#include "withholding/FrmGeneraMandRevRit.h"
#include "core/data/SharedSession.h"
#include "movements/WizardParts.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "invoices/VatTableForms.h"
#include "withholding/DMSostImposta.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QFont>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvan::withholding {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kPackage = S("pkRitenute");
// The values are the indexes of the pages in WizardPages, so they must follow the order in which
// the constructor adds the pages.
enum { TS1, TS2, TS3 };

// The confirmation is one for the whole process, created on first use and empty until
// SetConfirmation fills it. Being a function-local static, it does not depend on the
// initialisation order of other globals.
TFormGeneraMandRevRit::Confirmation& ConfirmationOf()
{
    static TFormGeneraMandRevRit::Confirmation c;
    return c;
}

// As shown: a text of many languages in the session's one, a date as the user reads it.
QString Text(TDataSet* ds, const char* name)
{
    // A column the dataset lacks gives an empty text just as a null does, so the descriptions can
    // be built from queries with different columns.
    TField* f = ds->findField(S(name));
    return f && !f->isNull() ? f->displayText() : QString();
}

// The chapter's responsibility centre and its manager, each with its code.
QStringList ChapterCentre(TDataSet* c)
{
    // Trimming drops the blank between code and description when either is empty: a code "12"
    // without description shows "12", and with neither the label stands alone.
    return { TFormGeneraMandRevRit::tr("Centro di Resp.") + S(": ") + (Text(c, "NUMCDR") + S(" ") + Text(c, "DESCDR")).trimmed(),
        TFormGeneraMandRevRit::tr("Responsabile") + S(": ") + (Text(c, "CODRESP") + S(" ") + Text(c, "DESRESP")).trimmed() };
}

// The row's key, as stored.
QString KeyOf(TDataSet* ds)
{
    // Two columns are needed because a row is identified by order and detail: IDREV 12 with
    // NUMDETTREV 3 gives "12/3". GeneraMandati splits the key at the slash again, so the separator
    // and the order of the parts must change in both places.
    return ds->fieldByName(S("IDREV"))->asString() + S("/") + ds->fieldByName(S("NUMDETTREV"))->asString();
}

// The stored number is a count of cents: 12345 stands for 123 units and 45 cents. A null gives an
// empty text and not a zero amount.
QString Money(TDataSet* ds, const char* name)
{
    TField* f = ds->findField(S(name));
    return f && !f->isNull() ? FormatAmount(Amount::fromCents(f->value().toLongLong())) : QString();
}

// The sort items of the candidates, in the order of CBOrdineS.
const char* const kSort[] = {"NUMREV", "DESCREDDEB", "DTAREV", "IMPINI"};

} // namespace

// Replaces the callback for every instance. GeneraMandati needs it in place beforehand, since it
// generates nothing while the callback is empty.
void TFormGeneraMandRevRit::SetConfirmation(Confirmation confirm) { ConfirmationOf() = std::move(confirm); }

// Builds all the pages at once and wires them, but reads no data: the lookups are filled by
// Open(). The data module is kept as a plain pointer and must outlive the form.
TFormGeneraMandRevRit::TFormGeneraMandRevRit(TDMSostImposta* dm, const QString& caption, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_caption(caption)
{
    setObjectName(S("FormGeneraMandRevRit"));
    setWindowTitle(caption);
    // no border icons: the wizard is left by its own buttons
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* outer = new QVBoxLayout(this);
    WizardPages = new QStackedWidget(this);
    WizardPages->setObjectName(S("WizardPages"));
    outer->addWidget(WizardPages, 1);
    const auto button = [&](QWidget* parent, QBoxLayout* l, const char* name, const char* text) {
        auto* b = TrCaption(new QPushButton(parent), text, tr);
        b->setObjectName(S(name));
        // Qt makes the push buttons of a dialog auto-default, so Enter would press the focused
        // one. Turning it off leaves Enter on these buttons to BtnNext, the default set below.
        b->setAutoDefault(false);
        l->addWidget(b);
        return b;
    };

    // TS1: the criteria
    auto* ts1 = new QWidget(WizardPages);
    ts1->setObjectName(S("TS1"));
    // the side picture and, beside it, the wizard's title written upwards
    auto* side = new QHBoxLayout(ts1);
    side->addWidget(movements::NewWizardPicture(ts1, "Image1", 180, 330), 0, Qt::AlignTop);
    auto* title = TrCaption(new movements::TVerticalLabel(ts1), QT_TR_NOOP("Generazione mandati per ritenute"), tr);
    title->setObjectName(S("LblTitolo"));
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    side->addWidget(title);
    auto* v1 = new QVBoxLayout;
    side->addLayout(v1, 1);
    auto* choice = TrCaption(new QGroupBox(ts1), QT_TR_NOOP(" Scelta reversali "), tr);
    auto* g = new QGridLayout(choice);
    EdtAnno = new controls::TCVDBLookupCombo(choice);
    EdtAnno->setObjectName(S("EdtAnno"));
    EdtAnno->SetLookupTable(m_dm->DSAnno);
    EdtAnno->SetLookupField(S("ESER"));
    EdtAnno->SetSelected({S("ESER\t6\tAnno")});
    EdtDataRevDa = new controls::TCVDBDateTime(choice);
    EdtDataRevDa->setObjectName(S("EdtDataRevDa"));
    EdtDataRevA = new controls::TCVDBDateTime(choice);
    EdtDataRevA->setObjectName(S("EdtDataRevA"));
    EdtCodTipoRitenuta = new controls::TCVEdit(choice);
    EdtCodTipoRitenuta->setObjectName(S("EdtCodTipoRitenuta"));
    // At most nine digits can be typed, which keeps the number well within the conversion made in
    // openCandidates. An empty code is accepted and means no filter by type.
    EdtCodTipoRitenuta->setValidator(new QRegularExpressionValidator(QRegularExpression(S("[0-9]{0,9}")), EdtCodTipoRitenuta));
    DbLkpDesTipoRitenuta = new controls::TCVDBLookupCombo(choice);
    DbLkpDesTipoRitenuta->setObjectName(S("DbLkpDesTipoRitenuta"));
    DbLkpDesTipoRitenuta->SetLookupTable(m_dm->DSTipiRitenute);
    DbLkpDesTipoRitenuta->SetLookupField(S("IDTIPORIT"));
    DbLkpDesTipoRitenuta->SetSelected({S("DESTIPORIT\t40\tTipo ritenuta")});
    g->addWidget(TrCaption(new QLabel(choice), QT_TR_NOOP("Anno"), tr), 0, 0);
    g->addWidget(EdtAnno, 0, 1);
    g->addWidget(TrCaption(new QLabel(choice), QT_TR_NOOP("Da data"), tr), 1, 0);
    g->addWidget(EdtDataRevDa, 1, 1);
    g->addWidget(TrCaption(new QLabel(choice), QT_TR_NOOP("A data"), tr), 1, 2);
    g->addWidget(EdtDataRevA, 1, 3);
    g->addWidget(TrCaption(new QLabel(choice), QT_TR_NOOP("Tipo ritenuta"), tr), 2, 0);
    g->addWidget(EdtCodTipoRitenuta, 2, 1);
    g->addWidget(DbLkpDesTipoRitenuta, 2, 2, 1, 2);
    v1->addWidget(choice);
    v1->addStretch(1);
    WizardPages->addWidget(ts1);
    // The year is the one criterion BtnNext depends on, so the buttons are worked out again at
    // each change of it.
    connect(EdtAnno, &controls::TCVDBLookupCombo::OnChange, this, [this] { setButtons(); });
    // the code and the description follow each other
    connect(EdtCodTipoRitenuta, &QLineEdit::textChanged, this, [this](const QString& t) {
        // Each of the two handlers writes to the other control only when the values differ.
        // Without the test, a change made by one would be sent back by the other and could go
        // round again.
        if (DbLkpDesTipoRitenuta->LookupValue() != t.trimmed())
            DbLkpDesTipoRitenuta->SetLookupValue(t.trimmed());
    });
    connect(DbLkpDesTipoRitenuta, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (DbLkpDesTipoRitenuta->LookupValue() != EdtCodTipoRitenuta->GetText().trimmed())
            EdtCodTipoRitenuta->SetText(DbLkpDesTipoRitenuta->LookupValue());
    });

    // TS2: the candidates
    auto* ts2 = new QWidget(WizardPages);
    ts2->setObjectName(S("TS2"));
    auto* v2 = new QVBoxLayout(ts2);
    v2->addWidget(TrCaption(new QLabel(ts2), QT_TR_NOOP("Reversali con ritenute"), tr));
    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(TrCaption(new QLabel(ts2), QT_TR_NOOP(" Ordinato per "), tr));
    CBOrdineS = new QComboBox(ts2);
    CBOrdineS->setObjectName(S("CBOrdineS"));
    // The four items start without text because retranslateUi names them by position. A change of
    // language thus renames them and leaves the current index alone.
    CBOrdineS->addItems({QString(), QString(), QString(), QString()});
    sortRow->addWidget(CBOrdineS);
    sortRow->addStretch(1);
    v2->addLayout(sortRow);
    DBTreeRevRit = new QTreeWidget(ts2);
    DBTreeRevRit->setObjectName(S("DBTreeRevRit"));
    DBTreeRevRit->setHeaderHidden(true);
    // In this mode a click toggles one row and leaves the others as they are, so several orders
    // can be picked without holding a key.
    DBTreeRevRit->setSelectionMode(QAbstractItemView::MultiSelection);
    v2->addWidget(DBTreeRevRit, 2);
    auto* row = new QHBoxLayout;
    BtnSelectAllM = button(ts2, row, "BtnSelectAllM", QT_TR_NOOP("Seleziona tutti"));
    BtnSelectAllM->setCheckable(true);
    ChkRaggruppa = TrCaption(new QCheckBox(ts2), QT_TR_NOOP("Raggruppa mandati per tipo ritenuta"), tr);
    ChkRaggruppa->setObjectName(S("ChkRaggruppa"));
    ChkRaggruppa->setChecked(true);
    row->addWidget(ChkRaggruppa);
    BtnGeneraMand = button(ts2, row, "BtnGeneraMand", QT_TR_NOOP("Genera Mandati"));
    row->addStretch(1);
    v2->addLayout(row);
    auto* gb2 = TrCaption(new QGroupBox(ts2), QT_TR_NOOP(" Dati del movimento "), tr);
    auto* l2 = new QVBoxLayout(gb2);
    LblMovimento = new QLabel(gb2);
    LblMovimento->setObjectName(S("LblMovimento"));
    l2->addWidget(LblMovimento);
    v2->addWidget(gb2, 1);
    WizardPages->addWidget(ts2);
    // A new sort order reads the candidates again, but only while their page is showing; elsewhere
    // the index can change without a query.
    connect(CBOrdineS, &QComboBox::currentIndexChanged, this, [this] {
        if (Page() == TS2)
            openCandidates();
    });
    // Clearing the tree can also raise this signal, with no current item; showCandidate then
    // empties the description.
    connect(DBTreeRevRit, &QTreeWidget::currentItemChanged, this, [this] { showCandidate(); });
    connect(BtnSelectAllM, &QPushButton::toggled, this, [this](bool on) { SelezionaTutti(on); });
    connect(BtnGeneraMand, &QPushButton::clicked, this, [this] { GeneraMandati(); });

    // TS3: the orders generated
    auto* ts3 = new QWidget(WizardPages);
    ts3->setObjectName(S("TS3"));
    auto* v3 = new QVBoxLayout(ts3);
    v3->addWidget(TrCaption(new QLabel(ts3), QT_TR_NOOP("Mandati Generati"), tr));
    DBTreeMandGen = new QTreeWidget(ts3);
    DBTreeMandGen->setObjectName(S("DBTreeMandGen"));
    DBTreeMandGen->setHeaderHidden(true);
    v3->addWidget(DBTreeMandGen, 2);
    auto* gb3 = TrCaption(new QGroupBox(ts3), QT_TR_NOOP(" Dati del movimento "), tr);
    auto* l3 = new QVBoxLayout(gb3);
    LblMandato = new QLabel(gb3);
    LblMandato->setObjectName(S("LblMandato"));
    l3->addWidget(LblMandato);
    v3->addWidget(gb3, 1);
    WizardPages->addWidget(ts3);
    connect(DBTreeMandGen, &QTreeWidget::currentItemChanged, this, [this] { showOrder(); });

    auto* nav = new QHBoxLayout;
    nav->addStretch(1);
    BtnPrior = button(this, nav, "BtnPrior", QT_TR_NOOP("< &Indietro"));
    BtnNext = button(this, nav, "BtnNext", QT_TR_NOOP("&Avanti >"));
    BtnNext->setDefault(true);
    BtnFine = button(this, nav, "BtnFine", QT_TR_NOOP("&Fine"));
    BtnAnnulla = button(this, nav, "BtnAnnulla", QT_TR_NOOP("Annulla"));
    outer->addLayout(nav);
    fcStatusBar = new controls::TCVStatusBar(this);
    fcStatusBar->setObjectName(S("fcStatusBar"));
    outer->addWidget(fcStatusBar);
    connect(BtnNext, &QPushButton::clicked, this, [this] { Avanti(); });
    connect(BtnPrior, &QPushButton::clicked, this, [this] { Indietro(); });
    connect(BtnFine, &QPushButton::clicked, this, [this] { accept(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { reject(); });
    // Must come after all the controls exist, since it walks the captions and fills the items of
    // CBOrdineS.
    retranslateUi();
}

// Covers a form destroyed without passing through done(). After done() the call finds m_locked
// false and does nothing.
TFormGeneraMandRevRit::~TFormGeneraMandRevRit() { release(); }

void TFormGeneraMandRevRit::retranslateUi()
{
    RetranslateCaptions(this);
    // QT_TR_NOOP only marks the texts for the translation tools; tr() looks them up in the loop,
    // in the language current at that moment. Their order must match kSort, as the index chosen
    // here picks the column there.
    const char* items[] = {QT_TR_NOOP("Num. Rev."), QT_TR_NOOP("Debitore"), QT_TR_NOOP("Data Rev."), QT_TR_NOOP("Importo")};
    for (int i = 0; i < 4; ++i)
        CBOrdineS->setItemText(i, tr(items[i]));
}

void TFormGeneraMandRevRit::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(e);
}

void TFormGeneraMandRevRit::Open()
{
    // The years and the withholding types are opened before the default year is set, so that the
    // lookups have their rows.
    m_dm->CFAnno->open();
    m_dm->CFTipiRitenute->open();
    TCVOraQuery option(m_dm->Session(), S("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"));
    option.open();
    // The option ESERCORSO proposes the year. If it has no row the year is left as it is, and
    // while that is empty BtnNext stays disabled.
    if (!option.isEmpty())
        EdtAnno->SetLookupValue(option.fieldByName(S("OPZIONE"))->asString().trimmed());
    goTo(TS1);
    forms::HideWaitFrame();
}

int TFormGeneraMandRevRit::Page() const { return WizardPages->currentIndex(); }

// Every change of page passes here, so that the lock and the buttons follow it. The page is
// switched first because setButtons reads the current one.
void TFormGeneraMandRevRit::goTo(int page)
{
    WizardPages->setCurrentIndex(page);
    // Only a step back to the criteria gives the lock up, since the next pass may ask for other
    // rows and takes its own.
    if (page == TS1 && m_back)
        release();
    setButtons();
}

// Going back is possible from the candidates only. Once the orders are generated the wizard can
// just be finished: on TS3 the other three buttons are disabled and BtnFine is enabled.
void TFormGeneraMandRevRit::setButtons()
{
    const int page = Page();
    BtnNext->setEnabled(page == TS1 && !EdtAnno->LookupValue().trimmed().isEmpty());
    BtnPrior->setEnabled(page == TS2 && !m_history.empty());
    BtnFine->setEnabled(page == TS3);
    BtnAnnulla->setEnabled(page != TS3);
}

void TFormGeneraMandRevRit::release()
{
    if (!m_locked)
        return;
    // The flag drops before the call, so the several paths that lead here, a step back, done() and
    // the destructor, send one release for each lock taken.
    m_locked = false;
    QStringList args{GetSessionCode(), S("S")};
    CallStoredFunction(SharedProc(), kPackage, S("fnGenMandDaNRevRls"), args);
}

// The candidates of the criteria, as bound values, in the order chosen.
void TFormGeneraMandRevRit::openCandidates()
{
    TCVOraQuery* q = m_dm->vwFRMCFGenMandDaNRev;
    q->close();
    // The text grows by one condition for each criterion filled in. With just a type of 5 besides
    // the year it is "ESER = :ESER AND IDTIPORIT = :TIPO", with 5 bound to TIPO further down.
    QString where = S("ESER = :ESER");
    if (EdtDataRevDa->Date().isValid())
        where += S(" AND DTAREV >= :DA");
    if (EdtDataRevA->Date().isValid())
        where += S(" AND DTAREV <= :A");
    const QString type = EdtCodTipoRitenuta->GetText().trimmed();
    if (!type.isEmpty())
        where += S(" AND IDTIPORIT = :TIPO");
    // A column name cannot be bound as a parameter, so the index selects it from the fixed list.
    // The bounds turn the -1 of a box without selection into 0, that is NUMREV.
    const int sort = qBound(0, CBOrdineS->currentIndex(), 3);
    // IDREV and NUMDETTREV close the sort so that rows with the same date, debtor or amount come
    // out in a fixed order.
    q->setSql(S("SELECT * FROM VWFRMCFGENMANDDANREV WHERE %1 ORDER BY %2, IDREV, NUMDETTREV").arg(where, S(kSort[sort])));
    q->paramByName(S("ESER")).setValue(EdtAnno->LookupValue().trimmed().toInt());
    // The tests repeat those that built the text, because a parameter exists only if its condition
    // was added. A new criterion needs both halves.
    if (EdtDataRevDa->Date().isValid())
        q->paramByName(S("DA")).setValue(EdtDataRevDa->Date().toString(Qt::ISODate));
    if (EdtDataRevA->Date().isValid())
        q->paramByName(S("A")).setValue(EdtDataRevA->Date().toString(Qt::ISODate));
    if (!type.isEmpty())
        q->paramByName(S("TIPO")).setValue(type.toLongLong());
    q->open();
    // the choice survives a new order
    const QStringList chosen = Chosen();
    // The keys had to be collected before this point: clearing destroys the items, and the
    // selection with them.
    DBTreeRevRit->clear();
    for (q->first(); !q->eof(); q->next()) {
        auto* item = new QTreeWidgetItem(DBTreeRevRit);
        item->setText(0, tr("Rev. n:") + S(" ") + Text(q, "NUMREV") + S(" ") + tr("del") + S(" ") + Text(q, "DTAREV") + S(" ") + tr("Deb.") +
                             S(" ") + Text(q, "DESCREDDEB") + S(" ") + tr("Importo") + S(" ") + Money(q, "IMPINI"));
        // The key travels with the item, so the row can be found again whatever the sort order or
        // the language of the text.
        item->setData(0, Qt::UserRole, KeyOf(q));
    }
    Choose(chosen);
}

// Finds the query row behind the current item and describes it, followed by its chapter. The
// search moves the cursor of the candidates' query, so it must not be called while another loop is
// reading that query.
void TFormGeneraMandRevRit::showCandidate()
{
    QTreeWidgetItem* item = DBTreeRevRit->currentItem();
    TCVOraQuery* q = m_dm->vwFRMCFGenMandDaNRev;
    QStringList lines;
    if (item && q->active()) {
        const QString key = item->data(0, Qt::UserRole).toString();
        // The scan stops on the matching row or runs to the end; eof() afterwards tells the two
        // apart.
        for (q->first(); !q->eof(); q->next())
            if (KeyOf(q) == key)
                break;
        if (!q->eof()) {
            lines << tr("Num rev.") + S(": ") + Text(q, "NUMREV") << tr("Data rev.") + S(": ") + Text(q, "DTAREV")
                  << tr("Esercizio") + S(": ") + Text(q, "ESER") << tr("Oggetto") + S(": ") + Text(q, "OGGETTO")
                  << tr("Debitore") + S(": ") + Text(q, "IDCREDDEB") + S(" ") + Text(q, "DESCREDDEB")
                  << tr("Tipo ritenuta") + S(": ") + Text(q, "IDTIPORIT") + S(" ") + Text(q, "DESTIPORIT")
                  << tr("Importo") + S(": ") + Money(q, "IMPINI");
            TCVOraQuery* c = m_dm->CFCapitoliPeg;
            // The chapter query is shared with showOrder, so it is closed and opened again with
            // the chapter of this row. A chapter not found leaves out its lines and keeps those of
            // the order.
            c->close();
            c->paramByName(S("IDCAPITOLO")).setValue(q->fieldByName(S("IDCAPITOLO"))->value());
            c->open();
            if (!c->isEmpty())
                lines << tr("Dati del Capitolo") << tr("Capitolo/Articolo") + S(": ") + Text(c, "CAP") + S("/") + Text(c, "ART")
                      << tr("Esercizio") + S(": ") + Text(c, "ESER") << ChapterCentre(c) << tr("Ueb") + S(": ") + Text(c, "UEB")
                      << tr("Voce Economica") + S(": ") + Text(c, "CODVOCE");
        }
    }
    // Set in every case, so that without a current item or a matching row the previous description
    // does not linger.
    LblMovimento->setText(lines.join(QLatin1Char('\n')));
    setButtons();
}

void TFormGeneraMandRevRit::showOrder()
{
    QTreeWidgetItem* item = DBTreeMandGen->currentItem();
    TCVOraQuery* q = m_dm->vwFRMCFMandDaRevRit;
    QStringList lines;
    // IDMAND alone identifies an order here, so locate() is enough where the candidates need a
    // scan on a two-part key. The tests before it keep it from running without an item or on a
    // closed query.
    if (item && q->active() && q->locate(S("IDMAND"), item->data(0, Qt::UserRole))) {
        lines << tr("Numero") + S(": ") + Text(q, "NUMMAND") << tr("Data") + S(": ") + Text(q, "DTAMAND") << tr("Importo") + S(": ") + Money(q, "IMPINI")
              << tr("Esercizio") + S(": ") + Text(q, "ESER") << tr("Oggetto") + S(": ") + Text(q, "OGGETTO")
              << tr("Creditore") + S(": ") + Text(q, "IDCREDDEB") + S(" ") + Text(q, "DENOMINAZ")
              << tr("Cod. Gestionale") + S(": ") + Text(q, "CODGESTMAND") + S(" ") + Text(q, "DESGESTMAND");
        TCVOraQuery* c = m_dm->CFCapitoliPeg;
        c->close();
        c->paramByName(S("IDCAPITOLO")).setValue(q->fieldByName(S("IDCAPITOLO"))->value());
        c->open();
        if (!c->isEmpty())
            lines << tr("Dati del Capitolo") << tr("Capitolo/Art") + S(": ") + Text(c, "CAP") + S("/") + Text(c, "ART") + S(" ") + Text(c, "DESANAGRCAP")
                  << tr("Esercizio") + S(": ") + Text(c, "ESER") << ChapterCentre(c) << tr("Ueb") + S(": ") + Text(c, "UEB")
                  << tr("Voce Economica") + S(": ") + Text(c, "CODVOCE");
    }
    LblMandato->setText(lines.join(QLatin1Char('\n')));
}

// Returns the keys in the order of the tree, which is also the order in which GeneraMandati marks
// them.
QStringList TFormGeneraMandRevRit::Chosen() const
{
    QStringList keys;
    for (int i = 0; i < DBTreeRevRit->topLevelItemCount(); ++i)
        if (const QTreeWidgetItem* item = DBTreeRevRit->topLevelItem(i); item->isSelected())
            keys << item->data(0, Qt::UserRole).toString();
    return keys;
}

void TFormGeneraMandRevRit::Choose(const QStringList& keys)
{
    for (int i = 0; i < DBTreeRevRit->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = DBTreeRevRit->topLevelItem(i);
        // Rows not among the keys are deselected, so the selection is replaced and not extended.
        // Keys no longer in the tree are ignored.
        item->setSelected(keys.contains(item->data(0, Qt::UserRole).toString()));
    }
}

// Goes from the criteria to the candidates: read them, stop if there are none, take the lock, and
// only then change page. A failure at any step returns false and leaves the user on the criteria.
bool TFormGeneraMandRevRit::Avanti()
{
    // The state of the button doubles as the precondition, so a direct call obeys the same rule as
    // a click: first page, year filled in.
    if (!BtnNext->isEnabled())
        return false;
    m_back = false;
    CBOrdineS->blockSignals(true);
    CBOrdineS->setCurrentIndex(0);
    CBOrdineS->blockSignals(false);
    // Emptied before the query because openCandidates selects again whatever was selected in the
    // tree; this way a choice made under earlier criteria is not carried into the new pass.
    DBTreeRevRit->clear();
    openCandidates();
    // Checked before the lock is asked for, so an empty result leaves nothing to release.
    if (m_dm->vwFRMCFGenMandDaNRev->isEmpty()) {
        ShowMsgDlg(m_caption, tr("Movimenti non disponibili."), IconWarning, BtnOk);
        return false;
    }
    // The same criteria as the query, passed here as text: a missing bound is an empty string, and
    // the dates are written day first while the query binds them in ISO form.
    QStringList args{EdtAnno->LookupValue().trimmed(),
                     EdtDataRevDa->Date().isValid() ? EdtDataRevDa->Date().toString(S("dd/MM/yyyy")) : QString(),
                     EdtDataRevA->Date().isValid() ? EdtDataRevA->Date().toString(S("dd/MM/yyyy")) : QString(),
                     EdtCodTipoRitenuta->GetText().trimmed(), GetSessionCode(), S("S")};
    if (!CallStoredFunction(SharedProc(), kPackage, S("fnGenMandDaNRevRLkDph"), args))
        return false;
    // Raised only after the call has succeeded, so release() does not send a release for a lock
    // that was refused.
    m_locked = true;
    // The button may still be down from an earlier pass. With its signals on, raising it would run
    // SelezionaTutti and a call to the server.
    BtnSelectAllM->blockSignals(true);
    BtnSelectAllM->setChecked(false);
    BtnSelectAllM->blockSignals(false);
    // Pushed before the change of page because setButtons, called by goTo, enables BtnPrior only
    // if the history has an entry.
    m_history.push_back(TS1);
    goTo(TS2);
    return true;
}

void TFormGeneraMandRevRit::Indietro()
{
    if (!BtnPrior->isEnabled() || m_history.empty())
        return;
    // Set before goTo, which reads it to decide on the release: from the candidates the history
    // leads to TS1, and the lock is given back there.
    m_back = true;
    const int page = m_history.back();
    m_history.pop_back();
    goTo(page);
}

void TFormGeneraMandRevRit::SelezionaTutti(bool on)
{
    // Brings a direct call and a click onto one path. SelezionaTutti(true) with the button up
    // presses it, toggled calls back with the same value, the states now agree, and the selection
    // is made once, in the inner call.
    if (BtnSelectAllM->isChecked() != on) {
        BtnSelectAllM->setChecked(on); // comes back here through toggled
        return;
    }
    if (on)
        DBTreeRevRit->selectAll();
    else
        DBTreeRevRit->clearSelection();
    // Sets or clears the marks of the whole session on the server in one call. The outcome is not
    // needed here, as GeneraMandati rebuilds the marks from the tree.
    QStringList args{on ? S("S") : S("N"), GetSessionCode()};
    CallStoredFunction(SharedProc(), kPackage, S("fnMandDaRevSelRitTuttiUpd"), args);
}

// Asks for confirmation, marks the chosen rows on the server, runs the generation and shows its
// orders. True means that the third page is showing at least one order; in the other cases the
// wizard stays on its page.
bool TFormGeneraMandRevRit::GeneraMandati()
{
    if (Page() != TS2)
        return false;
    const QStringList chosen = Chosen();
    if (chosen.isEmpty()) {
        ShowMsgDlg(m_caption, tr("Non sono state selezionate reversali"), IconWarning, BtnOk);
        return false;
    }
    if (!ConfirmationOf())
        return false;
    QString subject, second, stamp, destination;
    // The callback fills in the texts by reference and answers 1 to go ahead. Any other answer
    // leaves before a mark is touched on the server.
    if (ConfirmationOf()(subject, second, stamp, destination, S("S")) != 1)
        return false;
    subject = subject.trimmed();
    // The override cursors of Qt are stacked, so each way out below must restore this one exactly
    // once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // the tree is the only source of the choice: every flag cleared, then the chosen ones set; a
    // failed mark stops before the generation
    QStringList args{S("N"), GetSessionCode()};
    bool marked = CallStoredFunction(SharedProc(), kPackage, S("fnMandDaRevSelRitTuttiUpd"), args);
    for (qsizetype i = 0; marked && i < chosen.size(); ++i) {
        // "12/3" gives 12 as the order and 3 as the detail, the first two arguments of the mark.
        const QStringList key = chosen.at(i).split(QLatin1Char('/'));
        args = {key.value(0), key.value(1), S("S"), GetSessionCode()};
        marked = CallStoredFunction(SharedProc(), kPackage, S("fnMandDaRevSelRitUpd"), args);
    }
    if (!marked) {
        QApplication::restoreOverrideCursor();
        // The page and the lock are kept, so the user can try again from the same selection.
        setButtons();
        return false;
    }
    forms::ShowWaitFrame(fcStatusBar, 1);
    args = {ChkRaggruppa->isChecked() ? S("S") : S("N"), subject, stamp, GetSessionCode()};
    const bool generated = CallStoredFunction(SharedProc(), kPackage, S("fnGenMandDaNRev"), args);
    QApplication::restoreOverrideCursor();
    bool shown = false;
    if (generated) {
        TCVOraQuery* q = m_dm->vwFRMCFMandDaRevRit;
        q->close();
        // The generated orders are read back by session code, the same one passed to the
        // generation.
        q->paramByName(S("CODSES")).setValue(GetSessionCode().toLongLong());
        q->open();
        DBTreeMandGen->clear();
        for (q->first(); !q->eof(); q->next()) {
            auto* item = new QTreeWidgetItem(DBTreeMandGen);
            item->setText(0, tr("Mand. N:") + S(" ") + Text(q, "NUMMAND") + S(" ") + tr("del") + S(" ") + Text(q, "DTAMAND") + S(" ") +
                                 tr("Deb.") + S(" ") + Text(q, "DENOMINAZ") + S(" ") + tr("Importo") + S(" ") + Money(q, "IMPINI"));
            item->setData(0, Qt::UserRole, q->fieldByName(S("IDMAND"))->value());
        }
        // A generation that succeeds but gives no rows counts as not shown: the page does not
        // change and the method returns false.
        shown = !q->isEmpty();
        if (shown) {
            m_back = false;
            m_history.push_back(TS2);
            goTo(TS3);
            // Making the first order current fires showOrder, so its description is there as soon
            // as the page appears.
            DBTreeMandGen->setCurrentItem(DBTreeMandGen->topLevelItem(0));
        }
    }
    if (!shown)
        setButtons();
    // Reached whether or not the generation succeeded, so the wait frame does not outlast the
    // call. The earlier exits come before it is shown.
    forms::HideWaitFrame();
    return shown;
}

// However the wizard ends, the lock goes with it.
void TFormGeneraMandRevRit::done(int result)
{
    // accept() and reject() both end in done(), so BtnFine, BtnAnnulla and the Esc key all release
    // the lock here. The queries are closed afterwards because they belong to the data module and
    // not to the form.
    release();
    for (TCVOraQuery* q : {m_dm->vwFRMCFGenMandDaNRev, m_dm->vwFRMCFMandDaRevRit, m_dm->CFAnno, m_dm->CFTipiRitenute})
        q->close();
    QDialog::done(result);
}

int TFormGeneraMandRevRit::ShowForm(const QString& caption, const QString&, const QString&)
{
    // Declared before the form so that it is destroyed after it, as the form and its lookups point
    // into it. The result is that of exec(): accepted from BtnFine, rejected from BtnAnnulla.
    TDMSostImposta dm(SharedSession());
    TFormGeneraMandRevRit form(&dm, caption);
    form.Open();
    return form.exec();
}

} // namespace corvan::withholding
