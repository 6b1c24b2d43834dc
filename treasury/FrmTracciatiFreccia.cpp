/*
 * Lets the user search the payment-slip flows of a year, open one and see its slips with their
 * invoices, assessments and collection orders. The data sets belong to a data module that the form
 * only borrows; the grids, labels and tree read the rows these sets stand on, so moving a set's
 * position is how a selection reaches the rest of the form. CambiaPagina leads from the search
 * page to the details after prepareDetails has had the server book and has reloaded the sets.
 * buildTree then walks them and nodeChanged moves them to the selected node. A flag keeps the
 * signals quiet while lists are being filled.
 */
#include "treasury/FrmTracciatiFreccia.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "core/data/StoredCall.h"
#include "core/forms/ChildWidgets.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FrmLookUp.h"
#include "core/table/GridColours.h"
#include "core/table/RightsPanel.h"
#include "creditors/FramCredDeb.h"
#include "database/treasury/FrecciaCalls.h"
#include "invoices/FrmFatture.h"
#include "treasury/CashSupport.h"
#include "treasury/DmFreccia.h"
#include "treasury/FrmDlgQuietanze.h"
#include "treasury/FrmStampaRiepTracFreccia.h"
#include "treasury/FrmTracciatiCommon.h"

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
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvan::treasury {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Button is a free function and cannot use the class's tr, so the translation context is passed as
// text. It has to spell the qualified class name, the context under which the marked captions are
// collected, or they would find no translation.
const char* const kContext = "corvan::treasury::TFormTracciatiFreccia";

TFormTracciatiFreccia::Driver g_driver;
TFormTracciatiFreccia::InvoiceOpener g_opener;

// The node's level and the key of its row (NUMPROGR of the slip, ID of the assessment or order).
enum Level { LevelSlip = 0, LevelAssessment = 1, LevelOrder = 2 };
// The stored key differs in type by level: buildTree puts an integer on a slip and a string on an
// assessment or order. nodeChanged hands it to locate as it was stored.
constexpr int kLevelRole = Qt::UserRole;
constexpr int kKeyRole = Qt::UserRole + 1;

QPushButton* Button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = TrCaptionIn(new QPushButton(parent), caption, kContext);
    b->setObjectName(L(name));
    // Keeps Enter in a search edit from pressing whichever command button the dialog would
    // otherwise take as its default.
    b->setAutoDefault(false);
    return b;
}

QPushButton* Link(QWidget* parent, const char* name, const char* caption)
{
    QPushButton* b = Button(parent, name, caption);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

controls::TCVwwDBGrid* Grid(QWidget* parent, const char* name, TDataSource* source, const QStringList& columns)
{
    auto* g = new controls::TCVwwDBGrid(parent);
    g->setObjectName(L(name));
    g->SetDataSource(source);
    g->SetColumns(columns);
    table::ApplyGridColours(g);
    return g;
}

QString Text(TDataSet* ds, const char* field) { return ds->fieldByName(L(field))->displayText(); }

// "dd/mm/yyyy" of a date edit as ISO, empty when none.
QString IsoOf(const controls::TCVDBDateTime* edit)
{
    // 31/12/2025 becomes 2025-12-31. A half-typed date such as 31/1 does not parse and counts as
    // no date, so the search drops that bound.
    const QDate d = QDate::fromString(edit->GetText().trimmed(), L("dd/MM/yyyy"));
    return d.isValid() ? d.toString(Qt::ISODate) : QString();
}

} // namespace

TFormTracciatiFreccia::Driver TFormTracciatiFreccia::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

// While an opener is set, ApriFattura calls it in place of the invoice form. The previous one is
// returned so that the caller can restore it.
TFormTracciatiFreccia::InvoiceOpener TFormTracciatiFreccia::SetInvoiceOpener(InvoiceOpener opener)
{
    InvoiceOpener old = std::move(g_opener);
    g_opener = std::move(opener);
    return old;
}

void TFormTracciatiFreccia::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    // The module is declared outside the inner block so that the form is destroyed first: the form
    // keeps a bare pointer to it, and its grids are bound to the module's data sources.
    auto dm = std::make_unique<TDmFreccia>(TreasurySession());
    {
        TFormTracciatiFreccia form(dm.get(), caption, user, rights);
        forms::HideWaitFrame();
        if (g_driver) {
            g_driver(form);
            // A driver may have closed the form itself. Calling done here only when it has not
            // means the data sets are closed by the end in either case.
            if (!form.m_closed)
                form.done(QDialog::Rejected);
        } else {
            form.exec();
        }
    }
}

// The two build methods must run before the loading at the end, because buildSearchPage creates
// DBLKEser and buildDetailsPage creates FramCredDeb, and both are filled there. The form does not
// own dm, which must outlive it.
TFormTracciatiFreccia::TFormTracciatiFreccia(TDmFreccia* dm, const QString& caption, const QString& user, const QString& rights, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_caption(caption), m_user(user), m_rights(rights)
{
    setObjectName(L("FormTracciatiFreccia"));
    auto* root = new QVBoxLayout(this);
    auto* commands = new QHBoxLayout;
    BtnVisualizza = Button(this, "BtnVisualizza", QT_TR_NOOP("Visualizza"));
    BtnModifica = Button(this, "BtnModifica", QT_TR_NOOP("Modifica"));
    BtnCancella = Button(this, "BtnCancella", QT_TR_NOOP("Cancella Tracciato"));
    BtnContabMan = Button(this, "BtnContabMan", QT_TR_NOOP("Contabilizzazione manuale"));
    BtnAggiorna = Button(this, "BtnAggiorna", QT_TR_NOOP("Aggiorna"));
    BtnStampa = Button(this, "BtnStampa", QT_TR_NOOP("Stampa"));
    BtnEsci = Button(this, "BtnEsci", QT_TR_NOOP("Esci"));
    for (QPushButton* b : {BtnVisualizza, BtnModifica, BtnCancella, BtnContabMan, BtnAggiorna, BtnStampa})
        commands->addWidget(b);
    GrpFunzioniSpeciali = TrCaptionIn(new QGroupBox(this), QT_TR_NOOP("Funzioni Speciali"), kContext);
    GrpFunzioniSpeciali->setObjectName(L("GrpFunzioniSpeciali"));
    auto* special = new QHBoxLayout(GrpFunzioniSpeciali);
    BtnAnnullaContab = Button(GrpFunzioniSpeciali, "BtnAnnullaContab", QT_TR_NOOP("Annulla Contabilizzazione"));
    special->addWidget(BtnAnnullaContab);
    commands->addWidget(GrpFunzioniSpeciali);
    commands->addStretch(1);
    commands->addWidget(BtnEsci);
    root->addLayout(commands);

    PCTracciati = new QStackedWidget(this);
    PCTracciati->setObjectName(L("PCTracciati"));
    auto* search = new QWidget(PCTracciati);
    auto* details = new QWidget(PCTracciati);
    buildSearchPage(search);
    buildDetailsPage(details);
    // The order of these two calls fixes the page numbers: 0 is the search and 1 the details.
    // DettagliShown and CambiaPagina count on them.
    PCTracciati->addWidget(search);
    PCTracciati->addWidget(details);
    root->addWidget(PCTracciati, 1);

    StatusBar = tracciati::NewRightsStatusBar(this);
    root->addWidget(StatusBar);

    connect(BtnVisualizza, &QPushButton::clicked, this, [this] { CambiaPagina(); });
    connect(BtnModifica, &QPushButton::clicked, this, [this] { Modifica(); });
    connect(BtnCancella, &QPushButton::clicked, this, [this] { CancellaTracciato(); });
    connect(BtnContabMan, &QPushButton::clicked, this, [this] { ContabilizzazioneManuale(true); });
    connect(BtnAnnullaContab, &QPushButton::clicked, this, [this] { ContabilizzazioneManuale(false); });
    connect(BtnAggiorna, &QPushButton::clicked, this, [this] { Aggiorna(); });
    connect(BtnStampa, &QPushButton::clicked, this, [this] { Stampa(); });
    connect(BtnEsci, &QPushButton::clicked, this, &QDialog::reject);

    forms::ApplySessionLanguage(this);
    retranslateUi();

    // on show: debtors in the picker, the years, the latest of them, the search page
    FramCredDeb->SetSession(m_dm->Session());
    FramCredDeb->Inizializza(L("D"));
    m_dm->CiAnniFreccia->open();
    m_dm->CiAnniFreccia->fetchAll();
    m_building = true;
    for (m_dm->CiAnniFreccia->first(); !m_dm->CiAnniFreccia->eof(); m_dm->CiAnniFreccia->next())
        DBLKEser->addItem(m_dm->CiAnniFreccia->fieldByName(L("ESER"))->asString());
    m_building = false;
    // Connected after the filling, since the first item added to an empty combo box changes its
    // index. The single call below then loads the first year once.
    connect(DBLKEser, &QComboBox::currentIndexChanged, this, [this] { yearChanged(); });
    yearChanged();
    PCTracciati->setCurrentIndex(0);
    applyPageState();
    resize(1000, 700);
}

TFormTracciatiFreccia::~TFormTracciatiFreccia()
{
    // the widgets go before the data sets they are bound to
    forms::DeleteChildWidgets(this);
}

void TFormTracciatiFreccia::buildSearchPage(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    auto* fields = new QGridLayout;
    fields->addWidget(TrCaptionIn(new QLabel(page), QT_TR_NOOP("Esercizio"), kContext), 0, 0);
    DBLKEser = new QComboBox(page);
    DBLKEser->setObjectName(L("DBLKEser"));
    fields->addWidget(DBLKEser, 0, 1);
    // Builds one end of the number range: a link to the look-up, an edit holding the number and a
    // combo box that shows file names and carries the numbers as item data. The search reads the
    // edit alone, so a choice in the combo box counts only once it is copied there.
    const auto number = [&](int row, QPushButton*& label, const char* labelName, const char* caption, controls::TCVEdit*& edit,
                            const char* name, QComboBox*& combo, const char* comboName) {
        label = Link(page, labelName, caption);
        edit = new controls::TCVEdit(page);
        edit->setObjectName(L(name));
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,9}")), edit));
        combo = new QComboBox(page);
        combo->setObjectName(L(comboName));
        fields->addWidget(label, row, 0);
        fields->addWidget(edit, row, 1);
        fields->addWidget(combo, row, 2);
        // The activated signal comes from the user's choice and not from code, so refilling the
        // combo boxes in fillFlowCombos does not overwrite the numbers in the edits.
        connect(combo, &QComboBox::activated, this, [this, edit, combo](int index) {
            if (index >= 0)
                edit->SetText(combo->itemData(index).toString());
        });
        // The other direction: typing 12 selects the entry whose data is the text 12. A number
        // that is not listed, or is written 012, gives index -1, which empties the combo box but
        // leaves the typed number for the search.
        connect(edit, &QLineEdit::textEdited, this, [combo](const QString& text) { combo->setCurrentIndex(combo->findData(text.trimmed())); });
        connect(label, &QPushButton::clicked, this, [this, edit] {
            table::TPar par;
            par.AddParam(edit->objectName(), L("NUMTRAC"), edit->GetText(), L("OUT"));
            table::ShowLookUp(this, par, m_dm->DSFrecciaFiltro, m_caption, m_user);
        });
    };
    number(1, LblDa, "LblDa", QT_TR_NOOP("Da :"), EdtDaNumTrac, "EdtDaNumTrac", CBDaNumTrac, "CBDaNumTrac");
    number(2, LblA, "LblA", QT_TR_NOOP("a :"), EdtANumTrac, "EdtANumTrac", CBANumTrac, "CBANumTrac");
    fields->addWidget(TrCaptionIn(new QLabel(page), QT_TR_NOOP("Data Valuta Accredito dal"), kContext), 1, 3);
    EdtDaData = new controls::TCVDBDateTime(page);
    EdtDaData->setObjectName(L("EdtDaData"));
    fields->addWidget(EdtDaData, 1, 4);
    fields->addWidget(TrCaptionIn(new QLabel(page), QT_TR_NOOP("al"), kContext), 2, 3);
    EdtAData = new controls::TCVDBDateTime(page);
    EdtAData->setObjectName(L("EdtAData"));
    fields->addWidget(EdtAData, 2, 4);
    BtnApplicaRicerca = Button(page, "BtnApplicaRicerca", QT_TR_NOOP("Applica Ricerca"));
    fields->addWidget(BtnApplicaRicerca, 2, 5);
    v->addLayout(fields);
    connect(BtnApplicaRicerca, &QPushButton::clicked, this, [this] { ApplicaRicerca(); });

    DBGridTracciati = Grid(page, "DBGridTracciati", m_dm->DSCIFRECCIA,
                           {L("NUMTRAC"), L("NOMESUP"), L("DTACREAZSUP"), L("DTAVALACCR"), L("NUMBOLLINC"), L("IMPACCRED"), L("IMPTOT")});
    DBGridTracciati->SetColumnTitles({{"NUMTRAC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tracciato N°")},
                                      {"NOMESUP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Nome File")},
                                      {"DTACREAZSUP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data File")},
                                      {"DTAVALACCR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Valuta")},
                                      {"NUMBOLLINC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Bollettini")},
                                      {"IMPACCRED", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo Accreditato")},
                                      {"IMPTOT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo Totale")}});
    v->addWidget(DBGridTracciati, 1);
    // A double click takes the same path as BtnVisualizza, including the check that a flow is
    // listed.
    connect(DBGridTracciati, &QAbstractItemView::doubleClicked, this, [this] { CambiaPagina(); });
    LblTracciato = new QLabel(page);
    LblTracciato->setObjectName(L("LblTracciato"));
    LblTracciato->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(LblTracciato);
    auto* receipt = TrCaptionIn(new QGroupBox(page), QT_TR_NOOP("Quietanza Collegata"), kContext);
    auto* rv = new QVBoxLayout(receipt);
    LblQuietanza = new QLabel(receipt);
    LblQuietanza->setObjectName(L("LblQuietanza"));
    rv->addWidget(LblQuietanza);
    v->addWidget(receipt);
    // Keeps the texts below the grid in step with the flow's data source. The signal can also come
    // with no row to show, a case showFlow handles by clearing the labels.
    connect(m_dm->DSCIFRECCIA, &TDataSource::dataChanged, this, [this] { showFlow(); });
}

void TFormTracciatiFreccia::buildDetailsPage(QWidget* page)
{
    auto* v = new QVBoxLayout(page);
    auto* filter = TrCaptionIn(new QGroupBox(page), QT_TR_NOOP("Filtra per"), kContext);
    auto* fh = new QHBoxLayout(filter);
    FramCredDeb = new creditors::TFramCredDeb(filter);
    FramCredDeb->setObjectName(L("FramCredDeb"));
    FramCredDeb->EdtDesPag->hide();
    fh->addWidget(FramCredDeb, 1);
    ChkEscludiContab = TrCaptionIn(new QCheckBox(filter), QT_TR_NOOP("Escludi i contabilizzati"), kContext);
    ChkEscludiContab->setObjectName(L("ChkEscludiContab"));
    fh->addWidget(ChkEscludiContab);
    BtnApplicaFiltro = Button(filter, "BtnApplicaFiltro", QT_TR_NOOP("Applica"));
    fh->addWidget(BtnApplicaFiltro);
    v->addWidget(filter);
    connect(BtnApplicaFiltro, &QPushButton::clicked, this, [this] { ApplicaFiltro(); });
    // The check box applies the filter at once, while a new debtor waits for the button. Either
    // way ApplicaFiltro reads both, so ticking the box also puts a debtor chosen before into
    // effect.
    connect(ChkEscludiContab, &QCheckBox::toggled, this, [this] { ApplicaFiltro(); });

    auto* body = new QHBoxLayout;
    TVDettagli = new QTreeWidget(page);
    TVDettagli->setObjectName(L("TVDettagli"));
    TVDettagli->setHeaderHidden(true);
    body->addWidget(TVDettagli, 1);
    PCDettagli = new QTabWidget(page);
    PCDettagli->setObjectName(L("PCDettagli"));
    // The three pages are created as children of the tab widget but get no tab here. nodeChanged
    // adds the tabs that the selected node has data for, so the pages must live as long as the
    // form.
    TSFatture = new QWidget(PCDettagli);
    TSFatture->setObjectName(L("TSFatture"));
    auto* fv = new QVBoxLayout(TSFatture);
    BtnFattura = Link(TSFatture, "BtnFattura", QT_TR_NOOP("Fattura n°"));
    fv->addWidget(BtnFattura, 0, Qt::AlignLeft);
    LblFattura = new QLabel(TSFatture);
    LblFattura->setObjectName(L("LblFattura"));
    LblFattura->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LblFattura->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    fv->addWidget(LblFattura, 1);
    TSAccertamenti = new QWidget(PCDettagli);
    TSAccertamenti->setObjectName(L("TSAccertamenti"));
    auto* av = new QVBoxLayout(TSAccertamenti);
    DBGridAcc = Grid(TSAccertamenti, "DBGridAcc", m_dm->DSDettFrecciaAcc,
                     {L("ESER"), L("NUMACC"), L("NUMDETTACC"), L("DTAACC"), L("OGGETTO"), L("CODRESP"), L("NUMCDR"), L("IMPINI")});
    DBGridAcc->SetColumnTitles({{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")},
                                {"NUMACC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Acc.")},
                                {"NUMDETTACC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Dett.")},
                                {"DTAACC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")},
                                {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")},
                                {"CODRESP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Resp.")},
                                {"NUMCDR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. CDR")},
                                {"IMPINI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")}});
    av->addWidget(DBGridAcc);
    TSReversali = new QWidget(PCDettagli);
    TSReversali->setObjectName(L("TSReversali"));
    auto* rv = new QVBoxLayout(TSReversali);
    DBGridRev = Grid(TSReversali, "DBGridRev", m_dm->DSDettFrecciaRev,
                     {L("ESER"), L("NUMREV"), L("NUMDETTREV"), L("DTAREV"), L("DTASTAMPA"), L("NUMDISTINTA"), L("OGGETTO"), L("IMPINI")});
    DBGridRev->SetColumnTitles({{"ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")},
                                {"NUMREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Rev.")},
                                {"NUMDETTREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Dett.")},
                                {"DTAREV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data")},
                                {"DTASTAMPA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Stampa")},
                                {"NUMDISTINTA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Distinta")},
                                {"OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")},
                                {"IMPINI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")}});
    rv->addWidget(DBGridRev);
    body->addWidget(PCDettagli, 2);
    v->addLayout(body, 1);
    connect(TVDettagli, &QTreeWidget::currentItemChanged, this, [this] { nodeChanged(); });
    connect(BtnFattura, &QPushButton::clicked, this, [this] { ApriFattura(); });
}

bool TFormTracciatiFreccia::DettagliShown() const { return PCTracciati->currentIndex() == 1; }

// Guards the methods that read fields of the current flow: before the query is opened, or after a
// search that found nothing, there is no row to read.
bool TFormTracciatiFreccia::flowListed() const { return m_dm->CIFRECCIA->active() && !m_dm->CIFRECCIA->isEmpty(); }

void TFormTracciatiFreccia::yearChanged()
{
    // Aggiorna empties and refills the year list, and the index changes on the way would each load
    // a year that nobody chose.
    if (m_building)
        return;
    // With no year in the list the text is empty and toInt gives 0, so the module is set to year
    // 0.
    m_dm->SetYear(DBLKEser->currentText().toInt());
    fillFlowCombos();
    showFlow();
}

void TFormTracciatiFreccia::fillFlowCombos()
{
    TCVOraQuery* q = m_dm->CiFrecciaFiltro;
    for (QComboBox* c : {CBDaNumTrac, CBANumTrac}) {
        c->clear();
        if (!q->active())
            continue;
        // The loop below counts fetched records, so rows not yet fetched would be missing from the
        // list.
        q->fetchAll();
        for (int rec = 0; rec < q->fetchedRecordCount(); ++rec)
            c->addItem(q->valueAt(rec, q->fieldByName(L("NOMESUP"))->index()).toString(),
                       q->valueAt(rec, q->fieldByName(L("NUMTRAC"))->index()).toString());
        // Adding the first item selects it, which would show a bound nobody picked. Index -1
        // leaves the combo box blank, and the edits keep their numbers.
        c->setCurrentIndex(-1);
    }
}

void TFormTracciatiFreccia::ApplicaRicerca()
{
    TCVOraQuery* q = m_dm->CIFRECCIA;
    const QString first = EdtDaNumTrac->GetText().trimmed(), last = EdtANumTrac->GetText().trimmed();
    const QString from = IsoOf(EdtDaData), to = IsoOf(EdtAData);
    q->close();
    // the SQL as designed, with the typed values bound, so that repeated searches never stack
    q->setSql(L("SELECT * FROM VWFRMCIFRECCIA WHERE ESER = :ESER"));
    q->paramByName(L("ESER")).setAsInteger(m_dm->Year());
    // Both ends are included: with 10 and 20 typed, flows 10 and 20 are found too. A blank bound
    // adds no condition, so with 10 alone in the first edit the query asks for the year and
    // NUMTRAC from 10 up.
    const std::pair<const QString*, const char*> bounds[] = {
        {&first, "NUMTRAC >= :NUMTRACDA"}, {&last, "NUMTRAC <= :NUMTRACA"}, {&from, "DTAVALACCR >= :DTADA"}, {&to, "DTAVALACCR <= :DTAA"}};
    for (const auto& [value, condition] : bounds)
        if (!value->isEmpty())
            q->addWhereCondition(L(condition));
    // The values are bound in a second pass under the same tests for emptiness, because a
    // parameter exists only after its condition has been added to the SQL. A new bound needs both
    // a condition above and a value here.
    if (!first.isEmpty())
        q->paramByName(L("NUMTRACDA")).setAsInteger(first.toLongLong());
    if (!last.isEmpty())
        q->paramByName(L("NUMTRACA")).setAsInteger(last.toLongLong());
    if (!from.isEmpty())
        q->paramByName(L("DTADA")).setValue(from);
    if (!to.isEmpty())
        q->paramByName(L("DTAA")).setValue(to);
    q->open();
    // The labels are redrawn by hand, so that a search without results also clears the text of the
    // flow shown before.
    showFlow();
    applyPageState();
}

void TFormTracciatiFreccia::showFlow()
{
    TCVOraQuery* q = m_dm->CIFRECCIA;
    if (!flowListed()) {
        LblTracciato->clear();
        LblQuietanza->clear();
        return;
    }
    // The first arg call takes nine texts and fills %1 to %9 in one pass. %10 is read as the
    // number ten, not as %1 followed by a zero, and is left over for the second call.
    LblTracciato->setText(tr("Tracciato n° %1 del %2 - File %3 del %4 - Bollettini incassati %5 - Causale %6 - Valuta %7 - Conto %8 - "
                             "Accreditato %9 - Totale %10")
                              .arg(Text(q, "NUMTRAC"), Text(q, "DTACREAZTRAC"), Text(q, "NOMESUP"), Text(q, "DTACREAZSUP"), Text(q, "NUMBOLLINC"),
                                   Text(q, "CAUSALE"), Text(q, "DTAVALACCR"), Text(q, "NRCONTOCRED"), Text(q, "IMPACCRED"))
                              .arg(Text(q, "IMPTOT")));
    // A null IDRILEVREGOL means that no receipt is linked, so the receipt's fields would be blank
    // and a plain sentence stands in for them.
    if (q->fieldByName(L("IDRILEVREGOL"))->isNull())
        LblQuietanza->setText(tr("Nessuna quietanza collegata"));
    else
        LblQuietanza->setText(tr("N° %1 - %2 - Incassata il %3 (%4) - Importo %5")
                                  .arg(Text(q, "NUMQUIET"), Text(q, "DENOMINAZIONETES"), Text(q, "DTAPAGINC"), Text(q, "DESPAGINC"),
                                       Text(q, "IMPORTO")));
}

void TFormTracciatiFreccia::Modifica()
{
    if (DettagliShown() || !flowListed())
        return;
    TCVOraQuery* q = m_dm->CIFRECCIA;
    // Starts as the receipt linked now and is handed to the dialog; what it holds after a result
    // of 1 goes to the server as the new link.
    QString id = q->fieldByName(L("IDRILEVREGOL"))->asString();
    if (TFormDlgQuietanze::ShowForm(DBLKEser->currentText().toInt(), id) != 1)
        return;
    if (!Call<sf::fnCIFrecciaUpd>(TreasuryProc(),
            { .ESER = sf::Integer::entered(q->fieldByName(L("ESER"))->asString()),
                .NUMTRAC = sf::Integer::entered(q->fieldByName(L("NUMTRAC"))->asString()),
                .IDRILEVREGOL = sf::Integer::entered(id) }))
        return;
    // Rereads the flows so that the receipt's fields come from the server while the same row stays
    // selected; showFlow then redraws the labels from it.
    table::RefreshKeepingPosition(q);
    showFlow();
}

void TFormTracciatiFreccia::CancellaTracciato()
{
    if (DettagliShown() || !flowListed())
        return;
    // The deletion covers the whole flow, so it goes ahead only on an explicit yes; another answer
    // or a closed message leaves the flow alone.
    if (ShowMsgDlg(windowTitle(),
                   tr("ATTENZIONE! Questa operazione comporta la cancellazzione dell'intero tracciato selezionato. Procedere ugualmente ?"),
                   IconWarning, BtnSi | BtnNo) != ResultYes)
        return;
    TCVOraQuery* q = m_dm->CIFRECCIA;
    if (!Call<sf::fnCIFrecciaDel>(TreasuryProc(),
            { .ESER = sf::Integer::entered(q->fieldByName(L("ESER"))->asString()),
                .NUMTRAC = sf::Integer::entered(q->fieldByName(L("NUMTRAC"))->asString()) }))
        return;
    table::RefreshKeepingPosition(q);
    // The range combo boxes are filled from this second query. Without the refresh they would go
    // on offering the deleted flow.
    m_dm->CiFrecciaFiltro->refresh();
    fillFlowCombos();
    showFlow();
    applyPageState();
}

// The server books what the invoices' orders cover; then the slips, assessments and orders are read again.
bool TFormTracciatiFreccia::prepareDetails()
{
    TCVOraQuery* q = m_dm->CIFRECCIA;
    if (!flowListed())
        return false;
    // Booking comes before the reading, so that the sets loaded below already carry the server's
    // new state. If the call fails nothing is reloaded, and CambiaPagina stays on the search page.
    if (!Call<sf::fnCIDettFrecciaContab>(
            TreasuryProc(), { .ESER = sf::Integer::entered(q->fieldByName(L("ESER"))->asString()) }))
        return false;
    // The sets stay open when the user goes back to the search, so a later visit finds them active
    // and refreshes them; the first visit opens them. They go from the outer level to the inner
    // one: slips, assessments, orders.
    for (TCVOraQuery* d : {m_dm->CIDettFrecciaFat, m_dm->CIDettFrecciaAcc, m_dm->CIDettFrecciaRev}) {
        if (d->active())
            table::RefreshKeepingPosition(d);
        else
            d->open();
    }
    buildTree();
    return true;
}

// Going back needs no preparation. Going forward changes the page only after prepareDetails
// succeeds, so the details never appear with the tree of a flow that could not be loaded.
void TFormTracciatiFreccia::CambiaPagina()
{
    if (DettagliShown()) {
        PCTracciati->setCurrentIndex(0);
    } else {
        if (!prepareDetails())
            return;
        PCTracciati->setCurrentIndex(1);
    }
    applyPageState();
}

void TFormTracciatiFreccia::Aggiorna()
{
    if (DettagliShown()) {
        prepareDetails();
        return;
    }
    // The text is kept because clearing the list loses the selection. If the year is gone after
    // the reload, findText gives -1 and max turns it into 0, the first year.
    const QString year = DBLKEser->currentText();
    m_dm->CiAnniFreccia->close();
    m_dm->CiAnniFreccia->open();
    m_dm->CiAnniFreccia->fetchAll();
    m_building = true;
    DBLKEser->clear();
    for (m_dm->CiAnniFreccia->first(); !m_dm->CiAnniFreccia->eof(); m_dm->CiAnniFreccia->next())
        DBLKEser->addItem(m_dm->CiAnniFreccia->fieldByName(L("ESER"))->asString());
    DBLKEser->setCurrentIndex(std::max(0, DBLKEser->findText(year)));
    m_building = false;
    // One load for the whole refill: the signals were held back by m_building, so the year's flows
    // are read here.
    yearChanged();
    applyPageState();
}

// Rebuilds the tree by walking the three sets in nested loops. It relies on the assessment set
// following the current slip and the order set following the current assessment. A slip with two
// assessments of one order each gives one top node, two children and a grandchild under each.
void TFormTracciatiFreccia::buildTree()
{
    TCVOraQuery* slips = m_dm->CIDettFrecciaFat;
    TCVOraQuery* acc = m_dm->CIDettFrecciaAcc;
    TCVOraQuery* rev = m_dm->CIDettFrecciaRev;
    // Clearing and filling the tree can change its current item and so call nodeChanged, which
    // would move the very sets the loops are walking. The flag stops that until the tree is
    // complete.
    m_building = true;
    TVDettagli->clear();
    if (slips->active()) {
        slips->fetchAll();
        for (slips->first(); !slips->eof(); slips->next()) {
            auto* item = new QTreeWidgetItem(TVDettagli);
            item->setText(0, tr("Esercizio ") + Text(slips, "ESER") + tr(" - Progressivo n° ") + Text(slips, "NUMPROGR") + tr(" - Importo ") +
                                 Text(slips, "IMPBOLLET") + tr(" - Pagata il  ") + Text(slips, "DTAPAG") + tr(" (Fatt.n° ") + Text(slips, "NUMFAT") +
                                 L("/") + Text(slips, "ESERFAT") + tr("- Prot n° ") + Text(slips, "NUMPROT") + tr(" del ") + Text(slips, "DTAFAT") +
                                 L(")"));
            item->setData(0, kLevelRole, LevelSlip);
            item->setData(0, kKeyRole, slips->fieldByName(L("NUMPROGR"))->asInteger());
            // no invoice found: red; booked: struck out
            if (slips->fieldByName(L("NUMFAT"))->asString().isEmpty())
                item->setForeground(0, QColor(Qt::red));
            // The mark is read from FLCONTAB and is separate from the colour, so a booked slip
            // without an invoice is both red and struck out.
            if (slips->fieldByName(L("FLCONTAB"))->asString() == L("S")) {
                QFont f = item->font(0);
                f.setStrikeOut(true);
                item->setFont(0, f);
            }
            if (!acc->active())
                continue;
            // Fetched again for each slip, because the rows belong to the slip the outer loop has
            // just reached; the orders are treated the same way inside.
            acc->fetchAll();
            for (acc->first(); !acc->eof(); acc->next()) {
                auto* a = new QTreeWidgetItem(item);
                a->setText(0, tr("Esercizio ") + Text(acc, "ESER") + tr(" - Accertamento n° ") + Text(acc, "NUMACC") + tr(" del ") + Text(acc, "DTAACC"));
                a->setData(0, kLevelRole, LevelAssessment);
                a->setData(0, kKeyRole, acc->fieldByName(L("ID"))->asString());
                if (!rev->active())
                    continue;
                rev->fetchAll();
                for (rev->first(); !rev->eof(); rev->next()) {
                    auto* r = new QTreeWidgetItem(a);
                    r->setText(0, tr("Esercizio ") + Text(rev, "ESER") + tr(" - Reversale n° ") + Text(rev, "NUMREV") + tr(" del ") + Text(rev, "DTAREV"));
                    r->setData(0, kLevelRole, LevelOrder);
                    r->setData(0, kKeyRole, rev->fieldByName(L("ID"))->asString());
                }
            }
        }
    }
    TVDettagli->expandAll();
    m_building = false;
    if (TVDettagli->topLevelItemCount() > 0)
        TVDettagli->setCurrentItem(TVDettagli->topLevelItem(0));
    // Selecting the first node already brings the signal, but an empty tree sends none. This call
    // covers that case and hides the tabs, for instance when the filter leaves no slip.
    nodeChanged();
}

// Moves the data sets to the selected node and then offers the tabs that have something to show.
// The grids and the commands work on those positions, so they depend on this having run.
void TFormTracciatiFreccia::nodeChanged()
{
    if (m_building)
        return;
    QTreeWidgetItem* item = TVDettagli->currentItem();
    // Takes away the tabs without deleting their pages, which can therefore be added again below.
    PCDettagli->clear();
    if (!item) {
        PCDettagli->setVisible(false);
        return;
    }
    QTreeWidgetItem* slip = item;
    // Climbs from an assessment or an order to the slip above it; for a slip the loop does not
    // run.
    while (slip->parent())
        slip = slip->parent();
    TCVOraQuery* slips = m_dm->CIDettFrecciaFat;
    // The slip must be located first, then the assessment and last the order, because moving an
    // outer set changes the rows of the inner ones and would undo a position found earlier.
    slips->locate(L("NUMPROGR"), slip->data(0, kKeyRole));
    const int level = item->data(0, kLevelRole).toInt();
    if (level >= LevelAssessment) {
        // An order enters here too, as its level 2 is above 1; its assessment is the parent node.
        QTreeWidgetItem* a = level == LevelAssessment ? item : item->parent();
        m_dm->CIDettFrecciaAcc->locate(L("ID"), a->data(0, kKeyRole));
    }
    if (level == LevelOrder)
        m_dm->CIDettFrecciaRev->locate(L("ID"), item->data(0, kKeyRole));
    // The three conditions build on each other: orders need assessments, and assessments need an
    // invoice. A slip without an invoice therefore shows no tabs at all, even if the inner sets
    // hold rows.
    const bool invoice = !slips->fieldByName(L("IDFATT"))->isNull();
    const bool assessments = invoice && m_dm->CIDettFrecciaAcc->active() && !m_dm->CIDettFrecciaAcc->isEmpty();
    const bool orders = assessments && m_dm->CIDettFrecciaRev->active() && !m_dm->CIDettFrecciaRev->isEmpty();
    if (invoice) {
        PCDettagli->addTab(TSFatture, tr("Fatture"));
        BtnFattura->setText(tr("Fattura n°") + L(" ") + Text(slips, "NUMFAT"));
        LblFattura->setText(tr("Esercizio %1 - Protocollo %2 del %3 - Importo %4\n%5\n%6 %7 %8\nP.IVA %9 - Cod. Fiscale %10")
                                .arg(Text(slips, "ESERFAT"), Text(slips, "NUMPROT"), Text(slips, "DTAREG"), Text(slips, "IMPFATT"),
                                     Text(slips, "CREDITORE"), Text(slips, "INDIRIZZO"), Text(slips, "CODCAP"), Text(slips, "DESCITTA"),
                                     Text(slips, "PARTIVA"))
                                .arg(Text(slips, "CODFISC")));
    }
    if (assessments)
        PCDettagli->addTab(TSAccertamenti, tr("Accertamenti"));
    if (orders)
        PCDettagli->addTab(TSReversali, tr("Reversali"));
    // the tab area only with the invoice's
    PCDettagli->setVisible(invoice);
    // The tab matching the node's level is brought forward. If it was not added, indexOf gives -1
    // and the tab widget keeps its own choice.
    QWidget* wanted = level == LevelOrder ? TSReversali : level == LevelAssessment ? TSAccertamenti : TSFatture;
    const int index = PCDettagli->indexOf(wanted);
    if (index >= 0)
        PCDettagli->setCurrentIndex(index);
}

void TFormTracciatiFreccia::ApplicaFiltro()
{
    const QString debtor = FramCredDeb->EdtIdCredDeb->GetText().trimmed();
    const bool exclude = ChkEscludiContab->isChecked();
    TCVOraQuery* slips = m_dm->CIDettFrecciaFat;
    // With neither condition set the filter is switched off and its predicate dropped, so that all
    // slips of the flow come back.
    if (debtor.isEmpty() && !exclude) {
        slips->setFiltered(false);
        slips->setFilterPredicate({});
    } else {
        // The predicate stays with the data set after this method returns, so it holds copies of
        // the number and the two flags and no reference to the widgets.
        const qint64 id = debtor.toLongLong();
        const bool byDebtor = !debtor.isEmpty();
        slips->setFilterPredicate([id, byDebtor, exclude](const TDataSet& ds) {
            // With the box ticked, only slips marked N stay, so a blank mark is left out as well.
            // With debtor 42 as well, a slip must be marked N and also have IDCREDDEB 42.
            if (exclude && ds.fieldValue(QStringLiteral("FLCONTAB")).toString() != QLatin1String("N"))
                return false;
            return !byDebtor || ds.fieldValue(QStringLiteral("IDCREDDEB")).toLongLong() == id;
        });
        slips->setFiltered(true);
    }
    if (slips->active())
        table::RefreshKeepingPosition(slips);
    // The tree is a copy of the rows and does not follow the filter by itself, so it is built
    // anew.
    buildTree();
}

// Works on the row the slip set stands on, which nodeChanged keeps at the selected node's slip.
// With an assessment or an order selected, the command therefore applies to the slip above it.
// True books the slip and false takes the booking back.
void TFormTracciatiFreccia::ContabilizzazioneManuale(bool book)
{
    TCVOraQuery* slips = m_dm->CIDettFrecciaFat;
    if (!DettagliShown() || !slips->active() || slips->isEmpty())
        return;
    const QString question = book ? tr("Si sta per procedere alla contabilizzazione manuale per il dettaglio selezionato.Procedere ?")
                                  : tr("Si sta per procedere all'annullamento della contabilizzazione manuale per il dettaglio selezionato.Procedere ?");
    if (ShowMsgDlg(windowTitle(), question, IconWarning, BtnSi | BtnNo) != ResultYes)
        return;
    if (!Call<sf::fnCIDettFrecciaUpd>(TreasuryProc(),
            { .ESER = sf::Integer::entered(slips->fieldByName(L("ESER"))->asString()),
                .NUMTRAC = sf::Integer::entered(slips->fieldByName(L("NUMTRAC"))->asString()),
                .NUMPROGR = sf::Integer::entered(slips->fieldByName(L("NUMPROGR"))->asString()),
                .FLCONTAB = sf::Flag::yesNo(book) }))
        return;
    table::RefreshKeepingPosition(slips);
    // Must be read before buildTree, which selects the first node and so moves the set to the
    // first slip. The loop below uses the key to select the slip again.
    const QVariant current = slips->fieldByName(L("NUMPROGR"))->value();
    buildTree();
    for (int i = 0; i < TVDettagli->topLevelItemCount(); ++i)
        if (TVDettagli->topLevelItem(i)->data(0, kKeyRole) == current)
            TVDettagli->setCurrentItem(TVDettagli->topLevelItem(i));
}

void TFormTracciatiFreccia::ApriFattura()
{
    TCVOraQuery* slips = m_dm->CIDettFrecciaFat;
    // A slip whose invoice was not found has a null IDFATT, and there is nothing to open for it.
    if (!slips->active() || slips->isEmpty() || slips->fieldByName(L("IDFATT"))->isNull())
        return;
    const QString id = slips->fieldByName(L("IDFATT"))->asString();
    // The wait frame stays up while the invoice opens, whether by the form or by the opener a test
    // has set, and is hidden once the call returns.
    forms::ShowWaitFrame(StatusBar, forms::WaitWorking);
    if (g_opener)
        g_opener(windowTitle(), m_user, id, m_rights);
    else
        invoices::TFormFatture::ShowForm(windowTitle(), m_user, id, true, invoices::TFormFatture::KindSales, m_rights);
    forms::HideWaitFrame();
}

void TFormTracciatiFreccia::Stampa()
{
    forms::ShowWaitFrame(StatusBar, forms::WaitPrinting);
    // The print form gets this form's data module and the flag false, while the menu entry further
    // down passes true and no module.
    TFormStampaRiepTracFreccia::ShowForm(windowTitle(), m_user, false, m_dm);
}

// Has to be called after a change of page. The details page locks editing and deleting a flow and
// frees the manual booking and its undoing; refreshing, printing and leaving are not touched, as
// they serve both pages.
void TFormTracciatiFreccia::applyPageState()
{
    const bool details = DettagliShown();
    BtnVisualizza->setText(details ? tr("Ricerche") : tr("Visualizza"));
    BtnModifica->setEnabled(!details);
    BtnCancella->setEnabled(!details);
    BtnContabMan->setEnabled(details);
    GrpFunzioniSpeciali->setEnabled(details);
}

void TFormTracciatiFreccia::done(int result)
{
    // Runs the clean-up once even if done is called again, and tells ShowForm that the form is
    // already closed. The sets are closed while the widgets bound to them still exist.
    if (!m_closed) {
        m_closed = true;
        FramCredDeb->Chiudi();
        m_dm->CloseAll();
    }
    QDialog::done(result);
}

void TFormTracciatiFreccia::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(m_caption);
    // The caption registered for this button is that of the search page. After the captions are
    // set again it would be wrong on the details page, so the text is chosen here from the page
    // shown.
    if (BtnVisualizza)
        BtnVisualizza->setText(DettagliShown() ? tr("Ricerche") : tr("Visualizza"));
    // The rights and the user take a panel each, so nothing is written before the bar has at least
    // two.
    if (StatusBar && StatusBar->PanelCount() > 1) {
        table::ShowRightsAndUser(StatusBar, m_rights, m_user, table::UserBlanks::Two);
    }
}

void TFormTracciatiFreccia::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void RegisterFrecciaForms()
{
    CommandDispatcher& d = CommandDispatcher::instance();
    // The dispatcher knows the form by this text, so it has to stay the same as the name the menu
    // uses. The caption, user and rights come from the menu entry.
    d.RegisterShowForm(QStringLiteral("TFormTracciatiFreccia.ShowForm"), [](const ShowFormArgs& a) {
        TFormTracciatiFreccia::ShowForm(a.caption, a.user, a.rights);
        return QVariant();
    });
    // the menu passes the own-module flag 1
    d.RegisterShowForm(QStringLiteral("TFormStampaRiepTracFreccia.ShowForm"), [](const ShowFormArgs& a) {
        TFormStampaRiepTracFreccia::ShowForm(a.caption, a.user, true, nullptr);
        return QVariant();
    });
}

} // namespace corvan::treasury
