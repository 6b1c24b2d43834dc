// The register of property deeds: its pages, modes, the deed's save under its lock, its parties and
// location, and the card print.

#include "inventory/assets/FormUsings.h"
#include "inventory/common/RecordTexts.h"
#include "inventory/real_estate/FrmAttiPr.h"
#include "inventory/real_estate/FrmDlgAttori.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/controls/ScrollPage.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FrmLookUp.h"
#include "creditors/FrmDebCred.h"
#include "inventory/assets/FrmDMInventario.h"
#include "inventory/assets/FrmDMStampeInv.h"
#include "inventory/assets/FrmDMVwpatrimonio.h"
#include "inventory/assets/dialogs/FrmDlgLocaliz.h"
#include "inventory/common/InventorySql.h"
#include "inventory/common/RegisterFrame.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmDlgAtti.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplateReader.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "values/MultiLang.h"
#include "values/TextHelpers.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>
#include <utility>

namespace corvan::inventory {

namespace {

// Both dialogs are shared by every instance of the form and stay empty until SetPartyDialogs runs,
// so the party methods test them before the call.
TFormAttiPr::PartyDialog g_party;
std::function<void(TFormAttiPr&)> g_details;

TCVOraSession* Session() { return sql::MainSession(); }

// Dates going to the stored functions pass through here, from CalcolaNumero and valori, so an
// empty date field is put through BlankEmptyDate first.
QString Date(const controls::TCVDBDateTime* d) { return BlankEmptyDate(d->GetText()); }

// A location as the tree and the panel show it.
QString PlaceText(TDataSet* q)
{
    // A part appears with its prefix if its column holds text, so gaps leave no stray words or
    // double spaces. With "Via", "Roma", number 12, letter B and floor 2 the result is "Via Roma
    // n° 12 B Piano 2"; with no floor, "Piano " goes too.
    QStringList parts;
    const auto add = [&](const char* prefix, const char* column) {
        const QString v = Shown(q, column).trimmed();
        if (!v.isEmpty())
            parts << (prefix ? QString::fromUtf8(prefix) + v : v);
    };
    add(nullptr, "DESTOPONIMO");
    add(nullptr, "DESSTRADA");
    add("n° ", "NUMCIVICO");
    add(nullptr, "LETTERA");
    add("Scala ", "SCALA");
    add("Piano ", "PIANO");
    add("Int. ", "INTERNO");
    add(nullptr, "DESEDIFICIO");
    add(nullptr, "DESLOCALE");
    return parts.join(QLatin1Char(' '));
}

} // namespace

void TFormAttiPr::SetPartyDialogs(PartyDialog party, std::function<void(TFormAttiPr&)> details)
{
    // The setter replaces both dialogs at once: an empty function passed here switches the
    // matching command off, because the callers skip an empty one.
    g_party = std::move(party);
    g_details = std::move(details);
}

// Works without an open form. It runs its own one-row query on the main session, with the key
// parsed to a number first, so text that is no number returns an empty string before the database
// is touched.
QString TFormAttiPr::DescrizioneAtto(const QString& idAttoPropr)
{
    bool number = false;
    const qint64 key = idAttoPropr.trimmed().toLongLong(&number);
    if (!number || !Session())
        return {};
    // The query is made with this stack object as its owner, so it goes away with it on each
    // return path below.
    QObject owner;
    TDataSource* source = nullptr;
    // The type comes through a LEFT JOIN, so a deed whose type row is missing is still described.
    // The form's own lists use an inner join and leave such a deed out.
    TCVOraQuery* deed = sql::Make(&owner, Session(), "PIAttoPr",
        L("SELECT a.IDATTOPROPR AS ID, a.NUMATTOPROPR, a.DTAATTOPROPR, ") + sql::Joined("t", "DESTIPOATTOPR") + L(", ") + sql::Joined("a", "OGGETTO") +
            L(" FROM PIATTIPROPR a LEFT JOIN PITIPIATTOPR t ON t.IDTIPOATTOPR = a.IDTIPOATTOPR") + sql::Separator() + L(" WHERE a.IDATTOPROPR = :IDATTOPROPR"),
        &source, { L("DESTIPOATTOPR"), L("OGGETTO") });
    deed->setColumnType(L("DTAATTOPROPR"), FieldType::Date);
    deed->paramByName(L("IDATTOPROPR")).setValue(key);
    deed->open();
    if (deed->isEmpty())
        return {};
    return DescriviAtto(Field(deed, "NUMATTOPROPR"), Shown(deed, "DTAATTOPROPR"), Shown(deed, "DESTIPOATTOPR"), Shown(deed, "OGGETTO"));
}

// The order of construction matters. The data modules and queries come first, because buildList
// and buildCard bind the combos to their data sources; the queries are opened once the widgets
// exist; the trees are filled from the open queries, and the first mode is set last.
TFormAttiPr::TFormAttiPr(const QString& caption, const QString& user, const QString& rights, QWidget* parent)
    : TRegister("FormAttiPr", caption, user, rights, parent, Window::Maximized)
{
    m_prints = std::make_unique<TDMStampeInv>(Session());
    m_inv = std::make_unique<TDMInventario>(Session());
    m_vw = std::make_unique<TDMVwPatrimonio>(Session());
    const QString sep = sql::Separator();
    // This is the full list, and also the row source of the card: caricaScheda, blocca and the
    // parties' query work from its current row, even when the grid shows one of the other two
    // lists. Code that needs a deed's data locates it here first.
    PIAttiPr = sql::Make(this, Session(), "PIAttiPr",
        L("SELECT a.IDATTOPROPR AS ID, a.*, ") + sql::Joined("t", "DESTIPOATTOPR") +
            L(" FROM PIATTIPROPR a JOIN PITIPIATTOPR t ON t.IDTIPOATTOPR = a.IDTIPOATTOPR") + sep +
            L(" ORDER BY 3, a.NUMATTOPROPR, a.DTAATTOPROPR"),
        &DSAttiPr, { L("DESTIPOATTOPR"), L("OGGETTO"), L("NOTAIOROGANTE"), L("DESATTO") }, "IDATTOPROPR");
    // the same list restricted by the tree of parties: one row per deed and party
    PIAttiPrAttori = sql::Make(this, Session(), "PIAttiPrAttori",
        L("SELECT a.IDATTOPROPR || '§' || p.IDCREDDEB AS ID, a.*, p.IDCREDDEB, ") + sql::Joined("t", "DESTIPOATTOPR") +
            L(" FROM PIATTIPROPR a JOIN PITIPIATTOPR t ON t.IDTIPOATTOPR = a.IDTIPOATTOPR JOIN PIATTORIATTOPR p ON p.IDATTOPROPR = "
              "a.IDATTOPROPR") +
            sep + L(" ORDER BY a.NUMATTOPROPR, a.DTAATTOPROPR"),
        &DSAttiPrAttori, { L("DESTIPOATTOPR"), L("OGGETTO") }, "ID");
    // The row key joins deed and progressive: the party with progressive 3 of deed 12 has the ID
    // "12§3". Within one deed the progressive alone identifies the row, and that is what the
    // card's tree stores.
    PIAttori = sql::Make(this, Session(), "PIAttori",
        L("SELECT p.IDATTOPROPR || '§' || p.PROGRATTOREATTOPR AS ID, p.*, c.DENOMINAZIONE, CASE p.FLATTIVOPASS WHEN 'A' THEN 'Attivo' "
          "ELSE 'Passivo' END AS DESFLATTPASS FROM PIATTORIATTOPR p JOIN CFANAGRCREDDEB c ON c.IDCREDDEB = p.IDCREDDEB "
          "WHERE p.IDATTOPROPR = :IDATTOPROPR ORDER BY c.DENOMINAZIONE"),
        &DSAttori, {}, "ID");
    // The :IDATTOPROPR parameter follows the current row of PIAttiPr, so the parties are those of
    // the deed that PIAttiPr stands on, whatever row the grid is on.
    PIAttori->setMasterSource(DSAttiPr);
    // Just the locations that at least one deed refers to, each once. The tree of locations is
    // built from these keys, so it offers no branch that would lead to an empty list.
    PILocalizzaz = sql::Make(this, Session(), "PILocalizzaz",
        L("SELECT DISTINCT l.IDLOCALIZZAZ AS ID, l.IDLOCALIZZAZ FROM PILOCALIZZAZ l JOIN PIATTIPROPR a ON a.IDLOCALIZZAZ = l.IDLOCALIZZAZ "
          "ORDER BY l.IDLOCALIZZAZ"),
        &DSLocalizzaz, {}, "IDLOCALIZZAZ");
    PITipiTrans = sql::LookUp(this, Session(), "PITipiTrans", "PITIPITRANS", "IDTIPOTRANS", "DESTIPOTRANS", &DSTipiTrans);
    PITipiAttoPr = sql::LookUp(this, Session(), "PITipiAttoPr", "PITIPIATTOPR", "IDTIPOATTOPR", "DESTIPOATTOPR", &DSTipiAttoPr);
    // The three lists can each feed the grid and the search by date, so their date columns are
    // typed alike, before the first open.
    for (TCVOraQuery* q : { PIAttiPr, PIAttiPrAttori, m_vw->PIAttiPr })
        for (const char* date : { "DTAATTOPROPR", "DTAREGISTR", "DTATRASCR" })
            q->setColumnType(L(date), FieldType::Date);

    // The frame calls the lambda to fill its pages. The list is added first and the card second,
    // and ImpostaModo relies on that: it selects page 0 for VISTE and page 1 for the other modes.
    buildFrame(tr, "PCAttiPr", { .search = "btnRicerche", .captions = { QT_TR_NOOP("Visualizza"), QT_TR_NOOP("Inserimento"), QT_TR_NOOP("Abbandona") } }, { { BtnAttori, "BtnAttori", QT_TR_NOOP("Attori") } },
        { { BtnStampa, "btnStampa", QT_TR_NOOP("Stampa") }, { BtnAggiorna, "btnAggiorna", QT_TR_NOOP("Aggiorna") } },
        [this](QStackedWidget* pages) {
            Pages = pages;
            buildList();
            buildCard();
        });
    connect(BtnStampa, &QPushButton::clicked, this, [this] { Stampa(); });
    connect(BtnAggiorna, &QPushButton::clicked, this, [this] { Aggiorna(); });
    connect(BtnAttori, &QPushButton::clicked, this, [this] { creditors::TFormDebCred::ShowForm(m_caption, m_user, m_rightsText); });

    // the look-ups hold the whole registers
    m_inv->CFCredDeb->setMasterSource(nullptr);
    for (TCVOraQuery* q : { m_inv->PILocalizzazioni, m_inv->CPCitta, m_inv->CPNazioni, m_inv->CFCredDeb, PITipiTrans, PITipiAttoPr, PIAttiPr,
             PIAttori, PIAttiPrAttori, PILocalizzaz, m_vw->PIAttoriAtto })
        q->open();
    // The trees read the location and party queries opened just above, and ApplicaAlbero reads the
    // trees, so these calls keep this order.
    riempiAlberi();
    ApplicaAlbero();
    ImpostaModo(ModeViste);
    retranslateUi();
    forms::HideWaitFrame();
}

// The queries that have the form as their parent are closed while the form is still whole, before
// Qt deletes its children.
TFormAttiPr::~TFormAttiPr()
{
    for (TCVOraQuery* q : findChildren<TCVOraQuery*>())
        q->close();
}

// Builds the list page: two trees that choose and narrow the data set, the search fields and the
// grid. Each event here ends in ApplicaAlbero, ApplicaRicerca or Ricerche, which hold the logic.
void TFormAttiPr::buildList()
{
    auto* page = new QWidget(Pages);
    auto* lay = new QHBoxLayout(page);
    PCAlberi = Named(new QTabWidget(page), "PCAlberi");
    TreeLocaliz = Named(new QTreeWidget(PCAlberi), "TreeLocaliz");
    TreeAttori = Named(new QTreeWidget(PCAlberi), "TreeAttori");
    for (QTreeWidget* t : { TreeLocaliz, TreeAttori })
        t->setHeaderHidden(true);
    PCAlberi->addTab(TreeLocaliz, QString());
    PCAlberi->addTab(TreeAttori, QString());
    lay->addWidget(PCAlberi, 1);
    auto* right = new QVBoxLayout;
    auto* search = TrCaption(new QGroupBox(page), QT_TR_NOOP(" Ricerca - Inserire il dato da ricercare e premere il tasto \"Applica Ricerca\" "), tr);
    auto* grid = new QGridLayout(search);
    EdtNumRic = Named(new controls::TCVEdit(search), "EdtNumRic");
    // With nine characters the largest number is 999999999, so the conversion in ApplicaRicerca
    // cannot overflow. Text that does not convert counts there as no criterion.
    EdtNumRic->setMaxLength(9);
    EdtDataRic = Named(new controls::TCVDBDateTime(search), "EdtDataRic");
    CBTipoTransRic = Combo(search, "CBTipoTransRic", DSTipiTrans, "IDTIPOTRANS", { L("DESTIPOTRANS\t40\t") });
    CBTipoAttoRic = Combo(search, "CBTipoAttoRic", DSTipiAttoPr, "IDTIPOATTOPR", { L("DESTIPOATTOPR\t40\t") });
    const auto label = [&](const char* text) { return TrCaption(new QLabel(search), text, tr); };
    grid->addWidget(label(QT_TR_NOOP("Num. Atto")), 0, 0);
    grid->addWidget(EdtNumRic, 0, 1);
    grid->addWidget(label(QT_TR_NOOP("Data Atto")), 0, 2);
    grid->addWidget(EdtDataRic, 0, 3);
    grid->addWidget(label(QT_TR_NOOP("Tipo Transazione")), 1, 0);
    grid->addWidget(CBTipoTransRic, 1, 1);
    grid->addWidget(label(QT_TR_NOOP("Tipo Atto")), 1, 2);
    grid->addWidget(CBTipoAttoRic, 1, 3);
    BtnViewAll = TrCaption(Named(new QPushButton(search), "BtnViewAll"), QT_TR_NOOP("Visualizza tutti"), tr);
    BtnViewAll->setCheckable(true);
    BtnApplicaRicerca = TrCaption(Named(new QPushButton(search), "BtnApplicaRicerca"), QT_TR_NOOP("Applica Ricerca"), tr);
    grid->addWidget(BtnViewAll, 2, 1);
    grid->addWidget(BtnApplicaRicerca, 2, 3);
    right->addWidget(search);
    DBGridAtti = Named(new controls::TCVwwDBGrid(page), "DBGridAtti");
    // The grid is switched between three data sets without its columns being set again, so each of
    // the three has to supply these four columns.
    DBGridAtti->SetColumns({ L("DESTIPOATTOPR"), L("NUMATTOPROPR"), L("DTAATTOPROPR"), L("OGGETTO") });
    DBGridAtti->SetColumnTitles({ { "DESTIPOATTOPR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo Atto") },
        { "NUMATTOPROPR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Numero") }, { "DTAATTOPROPR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data") },
        { "OGGETTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto") } });
    right->addWidget(DBGridAtti, 1);
    lay->addLayout(right, 3);
    Pages->addWidget(page);

    connect(BtnApplicaRicerca, &QPushButton::clicked, this, [this] { ApplicaRicerca(); });
    // Lista() reads this button, so by the time the signal arrives the current list has already
    // changed. The grid is moved to it first, then the conditions are worked out again.
    connect(BtnViewAll, &QPushButton::toggled, this, [this] {
        DBGridAtti->SetDataSource(Lista() == PIAttiPr ? DSAttiPr : Lista() == PIAttiPrAttori ? DSAttiPrAttori : m_vw->DSAttiPr);
        ApplicaAlbero();
    });
    // The tab decides between the list by location and the list by party. While "Visualizza tutti"
    // is checked Lista() stays on the full list, whichever tab is shown.
    connect(PCAlberi, &QTabWidget::currentChanged, this, [this] {
        DBGridAtti->SetDataSource(Lista() == PIAttiPr ? DSAttiPr : Lista() == PIAttiPrAttori ? DSAttiPrAttori : m_vw->DSAttiPr);
        ApplicaAlbero();
    });
    for (QTreeWidget* t : { TreeLocaliz, TreeAttori })
        connect(t, &QTreeWidget::currentItemChanged, this, [this] { ApplicaAlbero(); });
    connect(DBGridAtti, &controls::TCVwwDBGrid::doubleClicked, this, [this] { Ricerche(); });
}

// Builds the card page. The hidden edits hold the keys of the act, the location and the two
// municipalities, and those keys are what valori sends; the visible texts beside them are filled
// from the keys. A change to a choice must therefore update the hidden edit too.
void TFormAttiPr::buildCard()
{
    auto* page = new QWidget(Pages);
    auto* lay = new QVBoxLayout(page);
    auto* group = TrCaption(new QGroupBox(page), QT_TR_NOOP(" Dati dell'atto di Proprietà "), tr);
    auto* g = new QGridLayout(group);
    const auto label = [&](QWidget* parent, const char* text) { return TrCaption(new QLabel(parent), text, tr); };
    const auto number = [&](QWidget* parent, const char* name) {
        auto* e = Named(new controls::TCVEdit(parent), name);
        e->setMaxLength(9);
        return e;
    };
    const auto memo = [&](QWidget* parent, const char* name, int height) {
        auto* m = Named(new controls::TCVMemo(parent), name);
        // Multi-language memos are read and written with GetMLText and SetMLText throughout the
        // card; the plain text calls are not used on them here.
        m->SetMultiLanguage(true);
        m->setMaximumHeight(height);
        return m;
    };
    const auto calc = [&](const char* name) {
        auto* b = Named(new QPushButton(L("..."), group), name);
        b->setFixedWidth(28);
        TrCaption(b, QT_TR_NOOP("Calcola N° Progressivo"), tr, CaptionRole::ToolTip);
        return b;
    };
    EdtNumAtto = number(group, "EdtNumAtto");
    EdtNumAtto->SetMandatory(true);
    BtnCalcNum = calc("BtnCalcNum");
    EdtDataAtto = Named(new controls::TCVDBDateTime(group), "EdtDataAtto");
    EdtDataAtto->SetMandatory(true);
    CBTipoTrans = Combo(group, "CBTipoTrans", DSTipiTrans, "IDTIPOTRANS", { L("DESTIPOTRANS\t40\t") });
    CBTipoAtto = Combo(group, "CBTipoAtto", DSTipiAttoPr, "IDTIPOATTOPR", { L("DESTIPOATTOPR\t40\t") });
    CBTipoAtto->SetMandatory(true);
    EdtProgrInv = number(group, "EdtProgrInv");
    EdtProgrInv->SetMandatory(true);
    // Keeps the progressive as it was proposed or loaded, while EdtProgrInv can be overtyped. Both
    // go to the save: if 41 was proposed and the user types 50, the values start with 41 and 50.
    EdtProgrInvProp = number(group, "EdtProgrInvProp");
    EdtProgrInvProp->hide();
    BtnCalcProgr = calc("BtnCalcProgr");
    MOggetto = memo(group, "MOggetto", 44);
    MNotaio = memo(group, "MNotaio", 26);
    g->addWidget(label(group, QT_TR_NOOP("Num. Atto")), 0, 0);
    auto* num = new QHBoxLayout;
    num->addWidget(EdtNumAtto);
    num->addWidget(BtnCalcNum);
    g->addLayout(num, 0, 1);
    g->addWidget(label(group, QT_TR_NOOP("Data Atto")), 0, 2);
    g->addWidget(EdtDataAtto, 0, 3);
    g->addWidget(label(group, QT_TR_NOOP("Progr.Inventario")), 0, 4);
    auto* progr = new QHBoxLayout;
    progr->addWidget(EdtProgrInv);
    progr->addWidget(BtnCalcProgr);
    progr->addWidget(EdtProgrInvProp);
    g->addLayout(progr, 0, 5);
    g->addWidget(label(group, QT_TR_NOOP("Tipo Transazione")), 1, 0);
    g->addWidget(CBTipoTrans, 1, 1);
    g->addWidget(label(group, QT_TR_NOOP("Tipo Atto")), 1, 2);
    g->addWidget(CBTipoAtto, 1, 3, 1, 3);
    g->addWidget(label(group, QT_TR_NOOP("Oggetto")), 2, 0);
    g->addWidget(MOggetto, 2, 1, 1, 5);
    g->addWidget(label(group, QT_TR_NOOP("Notaio Rogante")), 3, 0);
    g->addWidget(MNotaio, 3, 1, 1, 5);
    lay->addWidget(group);

    // registration and transcription: number, date and municipality
    auto* rows = new QHBoxLayout;
    // Each entry holds the addresses of the form's members, so one loop creates the widgets of
    // both groups and stores them in the right fields. The object names come from the suffix, not
    // from the member: EdtNumTrascr is named "EdtNumTr" and EdtDataTrascr "EdtDataTr".
    struct Row {
        const char* caption;
        controls::TCVEdit **number, **cap, **city, **prov, **key;
        controls::TCVDBDateTime** date;
        QPushButton** link;
        const char* suffix;
    };
    for (const Row& r : { Row { QT_TR_NOOP(" Registrazione "), &EdtNumReg, &EdtCapReg, &EdtCittaReg, &EdtProvReg, &EdtIdCittaReg, &EdtDataReg,
                              &LblComuneReg, "Reg" },
             Row { QT_TR_NOOP(" Trascrizione al Tribunale "), &EdtNumTrascr, &EdtCapTr, &EdtCittaTr, &EdtProvTr, &EdtIdCittaTr, &EdtDataTrascr,
                 &LblComuneTr, "Tr" } }) {
        auto* box = TrCaption(new QGroupBox(page), r.caption, tr);
        auto* bg = new QGridLayout(box);
        const QByteArray s(r.suffix);
        *r.number = number(box, "EdtNum" + s);
        *r.date = Named(new controls::TCVDBDateTime(box), ("EdtData" + s).constData());
        *r.cap = Named(new controls::TCVEdit(box), ("EdtCap" + s).constData());
        (*r.cap)->setMaxLength(10);
        (*r.cap)->setMaximumWidth(70);
        *r.city = Named(new controls::TCVEdit(box), ("EdtCitta" + s).constData());
        *r.prov = Named(new controls::TCVEdit(box), ("EdtProv" + s).constData());
        (*r.prov)->setMaximumWidth(40);
        *r.key = Named(new controls::TCVEdit(box), ("EdtIdCitta" + s).constData());
        (*r.key)->hide();
        *r.link = TrCaption(Named(new QPushButton(box), ("LblComune" + s).constData()), QT_TR_NOOP("Comune"), tr);
        (*r.link)->setFlat(true);
        bg->addWidget(*r.link, 0, 0);
        bg->addWidget(*r.cap, 0, 1);
        bg->addWidget(*r.city, 0, 2);
        bg->addWidget(*r.prov, 0, 3);
        bg->addWidget(*r.key, 0, 4);
        bg->addWidget(label(box, QT_TR_NOOP("Num.")), 1, 0);
        bg->addWidget(*r.number, 1, 1);
        bg->addWidget(label(box, QT_TR_NOOP("Data")), 1, 2, Qt::AlignRight);
        bg->addWidget(*r.date, 1, 3);
        rows->addWidget(box);
        // Plain copies of the pointers for the lambdas below. Those run long after this loop has
        // ended, when the row and the references into it no longer exist.
        controls::TCVEdit *cap = *r.cap, *city = *r.city, *prov = *r.prov, *key = *r.key;
        // the municipality looked up by what was typed: a postcode, or a name, completes the row
        const auto lookUp = [this, cap, city, prov, key](controls::TCVEdit* typed, const char* column) {
            // Walks the shared list of municipalities from the top and stops at the first whose
            // column equals the typed text, ignoring case; a postcode shared by several therefore
            // gives the first of them. With empty text or no match the key becomes empty, and the
            // whole row is then set from that key.
            TCVOraQuery* cities = m_inv->CPCitta;
            const QString text = typed->GetText().trimmed();
            QString found;
            if (!text.isEmpty())
                for (cities->first(); !cities->eof(); cities->next())
                    if (Shown(cities, column).compare(text, Qt::CaseInsensitive) == 0) {
                        found = Field(cities, "IDRCITTA");
                        break;
                    }
            key->SetText(found);
            ImpostaDatiCitta(cities, cap, city, prov, found, true);
        };
        // Qt sends editingFinished when the user ends the input, not when code sets the text, so
        // loading a deed does not start this search.
        connect(cap, &QLineEdit::editingFinished, this, [=] { lookUp(cap, "CODCAP"); });
        connect(city, &QLineEdit::editingFinished, this, [=] { lookUp(city, "DESCITTA"); });
        // The parameters carry the fields' object names. After a confirmed look-up the key is read
        // back from the hidden field, and the three visible texts are set from it, so that they
        // agree with the key that will be saved.
        connect(*r.link, &QPushButton::clicked, this, [this, cap, city, prov, key] {
            table::TPar par;
            par.AddParam(cap->objectName(), L("CODCAP"), cap->GetText(), L("INOUT"));
            par.AddParam(city->objectName(), L("DESCITTA"), city->GetText(), L("INOUT"));
            par.AddParam(prov->objectName(), L("DESSIGLAPROV"), prov->GetText(), L("INOUT"));
            par.AddParam(key->objectName(), L("IDRCITTA"), key->GetText(), L("INOUT"));
            if (table::ShowLookUp(this, par, m_inv->DSCitta, m_caption, m_user))
                ImpostaDatiCitta(m_inv->CPCitta, cap, city, prov, key->GetText(), true);
        });
    }
    lay->addLayout(rows);

    auto* act = TrCaption(new QGroupBox(page), QT_TR_NOOP(" Atto (Delibera/Determina) "), tr);
    auto* ah = new QHBoxLayout(act);
    LblAtto = TrCaption(Named(new QPushButton(act), "LblAtto"), QT_TR_NOOP("Atto"), tr);
    LblAtto->setFlat(true);
    MDesAtto = memo(act, "MDesAtto", 40);
    BtnClearAtto = Named(new QPushButton(L("X"), act), "BtnClearAtto");
    BtnClearAtto->setFixedWidth(24);
    EdtIdAtto = Named(new controls::TCVEdit(act), "EdtIdAtto");
    EdtIdAtto->hide();
    ah->addWidget(LblAtto, 0, Qt::AlignTop);
    ah->addWidget(MDesAtto, 1);
    ah->addWidget(BtnClearAtto, 0, Qt::AlignTop);
    ah->addWidget(EdtIdAtto);
    lay->addWidget(act);
    // The dialog gets the current act's key, 0 when the deed has none, and hands the chosen one
    // back in the same variable. Any result other than 1 leaves both the key and the text alone.
    connect(LblAtto, &QPushButton::clicked, this, [this] {
        qint64 id = EdtIdAtto->GetText().trimmed().toLongLong();
        if (movements::TFormDlgAtti::ShowForm(id) == 1) {
            EdtIdAtto->SetText(QString::number(id));
            mostraAtto();
        }
    });
    // Emptying the key is what detaches the act at the next save. With the acts module present,
    // mostraAtto then empties the description too.
    connect(BtnClearAtto, &QPushButton::clicked, this, [this] {
        EdtIdAtto->SetText(QString());
        mostraAtto();
    });

    // the deed's parties and its location
    auto* tabs = Named(new QTabWidget(page), "PCDettagli");
    auto* parties = new QWidget(tabs);
    auto* pl = new QHBoxLayout(parties);
    TreeAttoriAtto = Named(new QTreeWidget(parties), "TreeAttoriAtto");
    TreeAttoriAtto->setHeaderHidden(true);
    pl->addWidget(TreeAttoriAtto, 1);
    auto* panel = TrCaption(new QGroupBox(parties), QT_TR_NOOP(" Dati dell'attore "), tr);
    auto* pf = new QFormLayout(panel);
    const auto shown = [&](QWidget* parent, const char* name) { return Named(new QLabel(parent), name); };
    LblAttivoPass = shown(panel, "LblAttivoPass");
    LblDenom = shown(panel, "LblDenom");
    LblCodFisc = shown(panel, "LblCodFisc");
    LblPIva = shown(panel, "LblPIva");
    LblTel = shown(panel, "LblTel");
    LblCell = shown(panel, "LblCell");
    LblFax = shown(panel, "LblFax");
    LblEMail = shown(panel, "LblEMail");
    LblIndirizzo = shown(panel, "LblIndirizzo");
    LblCapRes = shown(panel, "LblCapRes");
    LblCittaRes = shown(panel, "LblCittaRes");
    LblProvRes = shown(panel, "LblProvRes");
    pf->addRow(LblAttivoPass, LblDenom);
    pf->addRow(label(panel, QT_TR_NOOP("Cod. Fiscale")), LblCodFisc);
    pf->addRow(label(panel, QT_TR_NOOP("Partita IVA")), LblPIva);
    auto* phones = new QHBoxLayout;
    for (QLabel* l : { LblTel, LblCell, LblFax })
        phones->addWidget(l);
    pf->addRow(label(panel, QT_TR_NOOP("Tel./Cell./Fax")), phones);
    pf->addRow(label(panel, QT_TR_NOOP("E-Mail")), LblEMail);
    pf->addRow(label(panel, QT_TR_NOOP("Indirizzo")), LblIndirizzo);
    auto* res = new QHBoxLayout;
    for (QLabel* l : { LblCapRes, LblCittaRes, LblProvRes })
        res->addWidget(l);
    pf->addRow(label(panel, QT_TR_NOOP("Comune")), res);
    BtnDettagli = TrCaption(Named(new QPushButton(panel), "BtnDettagli"), QT_TR_NOOP("Dettagli"), tr);
    pf->addRow(BtnDettagli);
    pl->addWidget(panel, 2);
    auto* pb = new QVBoxLayout;
    BtnInsAttore = TrCaption(Named(new QPushButton(parties), "BtnInsAttore"), QT_TR_NOOP("Inserimento"), tr);
    BtnModAttore = TrCaption(Named(new QPushButton(parties), "BtnModAttore"), QT_TR_NOOP("Modifica"), tr);
    BtnDelAttore = TrCaption(Named(new QPushButton(parties), "BtnDelAttore"), QT_TR_NOOP("Cancella"), tr);
    for (QPushButton* b : { BtnInsAttore, BtnModAttore, BtnDelAttore })
        pb->addWidget(b);
    pb->addStretch();
    pl->addLayout(pb);
    tabs->addTab(parties, QString());

    auto* places = new QWidget(tabs);
    auto* ll = new QHBoxLayout(places);
    auto* lp = TrCaption(new QGroupBox(places), QT_TR_NOOP(" Dati della localizzazione "), tr);
    auto* lf = new QFormLayout(lp);
    LblLocaliz = shown(lp, "LblLocaliz");
    LblLocaliz->setWordWrap(true);
    LblCapLoc = shown(lp, "LblCapLoc");
    LblCittaLoc = shown(lp, "LblCittaLoc");
    LblProvLoc = shown(lp, "LblProvLoc");
    EdtIdLocaliz = Named(new controls::TCVEdit(lp), "EdtIdLocaliz");
    EdtIdLocaliz->hide();
    lf->addRow(label(lp, QT_TR_NOOP("Indirizzo")), LblLocaliz);
    auto* lc = new QHBoxLayout;
    for (QLabel* l : { LblCapLoc, LblCittaLoc, LblProvLoc })
        lc->addWidget(l);
    lf->addRow(label(lp, QT_TR_NOOP("Comune")), lc);
    lf->addRow(EdtIdLocaliz);
    ll->addWidget(lp, 1);
    auto* lb = new QVBoxLayout;
    BtnInsLoc = TrCaption(Named(new QPushButton(places), "BtnInsLoc"), QT_TR_NOOP("Inserimento"), tr);
    BtnModLoc = TrCaption(Named(new QPushButton(places), "BtnModLoc"), QT_TR_NOOP("Modifica"), tr);
    BtnDelLoc = TrCaption(Named(new QPushButton(places), "BtnDelLoc"), QT_TR_NOOP("Cancella"), tr);
    BtnEsistLoc = TrCaption(Named(new QPushButton(places), "BtnEsistLoc"), QT_TR_NOOP("Esistente"), tr);
    for (QPushButton* b : { BtnInsLoc, BtnModLoc, BtnDelLoc, BtnEsistLoc })
        lb->addWidget(b);
    lb->addStretch();
    ll->addLayout(lb);
    tabs->addTab(places, QString());
    lay->addWidget(tabs, 1);
    Pages->addWidget(page);
    controls::ScrollPageContents(page);

    connect(BtnCalcNum, &QPushButton::clicked, this, [this] { CalcolaNumero(); });
    connect(BtnCalcProgr, &QPushButton::clicked, this, [this] { CalcolaProgressivo(); });
    connect(TreeAttoriAtto, &QTreeWidget::currentItemChanged, this, [this] { RiempiAttore(); });
    connect(BtnInsAttore, &QPushButton::clicked, this, [this] { InserisciAttore(); });
    connect(BtnModAttore, &QPushButton::clicked, this, [this] { ModificaAttore(); });
    connect(BtnDelAttore, &QPushButton::clicked, this, [this] { CancellaAttore(); });
    connect(BtnDettagli, &QPushButton::clicked, this, [this] { DettagliAttore(); });
    connect(BtnEsistLoc, &QPushButton::clicked, this, [this] { LocalizzazioneEsistente(); });
    connect(BtnDelLoc, &QPushButton::clicked, this, [this] { CancellaLocalizzazione(); });
    // Insert and change share one handler: insert opens the dialog for a new location, change
    // needs one already on the card. The key goes in and comes back through the same variable.
    for (QPushButton* b : { BtnInsLoc, BtnModLoc })
        connect(b, &QPushButton::clicked, this, [this, b] {
            const bool insert = b == BtnInsLoc;
            if (!insert && EdtIdLocaliz->GetText().trimmed().isEmpty()) {
                ShowMsgDlg(m_caption, tr("Nessun dato specificato"), IconInfo, BtnOk);
                return;
            }
            // From RICERCA the deed has to be locked first. If the lock is refused, the dialog
            // does not open and the location stays untouched.
            if (!localizzazioneDaRicerca())
                return;
            QString key = EdtIdLocaliz->GetText().trimmed();
            const bool ok = dialogs::TFormDlgLocaliz::ShowForm(QString(), insert ? ModeInserimento : ModeModifica, key) == 1;
            if (ok) {
                // The list is refreshed before the panel is filled, because riempiLocalizzazione
                // looks the key up there and would not find a location created a moment ago.
                table::RefreshKeepingPosition(m_inv->PILocalizzazioni);
                EdtIdLocaliz->SetText(key);
                riempiLocalizzazione();
            }
            dopoLocalizzazione(ok);
        });
}

// Sets again the texts that depend on state and are not covered by the registered captions: the
// tab names, the button that changes with the mode, the user in the status bar. RiempiAttore is
// called because the party tree and panel contain translated words.
void TFormAttiPr::retranslateUi()
{
    RetranslateCaptions(this);
    PCAlberi->setTabText(0, tr("Localizzazione"));
    PCAlberi->setTabText(1, tr("Attori"));
    if (auto* tabs = findChild<QTabWidget*>(L("PCDettagli"))) {
        tabs->setTabText(0, tr("Attori"));
        tabs->setTabText(1, tr("Localizzazioni"));
    }
    BtnRicerche->setText(m_mode == ModeViste ? tr("Visualizza") : tr("Ricerche"));
    StatusBar->Panel(1)->setText(tr("UTENTE :  ") + m_user);
    RiempiAttore();
}

// Decides which data set is current: the full list while "Visualizza tutti" is checked, else the
// list by party on tab 1 and the list by location on tab 0. The grid, the search, the navigation
// and the deed's key all go through this choice.
TCVOraQuery* TFormAttiPr::Lista() const
{
    if (BtnViewAll->isChecked())
        return PIAttiPr;
    return PCAlberi->currentIndex() == 1 ? PIAttiPrAttori : m_vw->PIAttiPr;
}

// While a deed is being entered the key is empty until the save has returned one, and the methods
// that need a stored deed take the empty key as their sign to stop. In the other modes it is the
// key on the current list's row.
QString TFormAttiPr::ChiaveAtto() const
{
    if (m_mode == ModeInserimento)
        return m_inserted;
    return Field(BtnViewAll->isChecked() ? PIAttiPr : Lista(), "IDATTOPROPR");
}

void TFormAttiPr::riempiAlberi()
{
    {
        // Clearing the tree and setting its current item would each send currentItemChanged and
        // run ApplicaAlbero on a half-filled tree. Callers run it themselves afterwards.
        const QSignalBlocker block(TreeLocaliz);
        // The choice is remembered by key because the items are deleted. If that key is no longer
        // among the rows, nothing is selected and ApplicaAlbero drops the condition.
        const QString chosen = TreeLocaliz->currentItem() ? TreeLocaliz->currentItem()->data(0, Qt::UserRole).toString() : QString();
        TreeLocaliz->clear();
        TCVOraQuery* places = m_inv->PILocalizzazioni;
        for (PILocalizzaz->first(); !PILocalizzaz->eof(); PILocalizzaz->next()) {
            const QString key = Field(PILocalizzaz, "IDLOCALIZZAZ");
            // The keys come from one query and the address from another. A key not found in the
            // second is left out, since there would be no text to show for it.
            if (!places->locate(L("IDLOCALIZZAZ"), key.toLongLong()))
                continue;
            auto* item = new QTreeWidgetItem(TreeLocaliz, { PlaceText(places) });
            item->setData(0, Qt::UserRole, key);
            if (key == chosen)
                TreeLocaliz->setCurrentItem(item);
        }
    }
    // The tree of parties is rebuilt by the same rule: signals held back, choice restored by key.
    const QSignalBlocker block(TreeAttori);
    const QString chosen = TreeAttori->currentItem() ? TreeAttori->currentItem()->data(0, Qt::UserRole).toString() : QString();
    TreeAttori->clear();
    TCVOraQuery* parties = m_vw->PIAttoriAtto;
    for (parties->first(); !parties->eof(); parties->next()) {
        auto* item = new QTreeWidgetItem(TreeAttori, { Field(parties, "IDCREDDEB") + L(" ") + Field(parties, "DENOMINAZIONE") });
        item->setData(0, Qt::UserRole, Field(parties, "IDCREDDEB"));
        if (item->data(0, Qt::UserRole).toString() == chosen)
            TreeAttori->setCurrentItem(item);
    }
}

// Turns the tree's choice into a condition on the server's query. The search fields work
// differently: they filter rows already fetched.
void TFormAttiPr::ApplicaAlbero()
{
    // the tree's key is a number of the server's lists, never text from the user
    const bool parties = PCAlberi->currentIndex() == 1;
    QTreeWidgetItem* item = (parties ? TreeAttori : TreeLocaliz)->currentItem();
    bool number = false;
    const qint64 key = item ? item->data(0, Qt::UserRole).toString().toLongLong(&number) : 0;
    const QString condition = number ? (parties ? L("IDCREDDEB = %1") : L("IDLOCALIZZAZ = %1")).arg(key) : QString();
    // The list of the visible tree gets the condition and the other gets none. With party 57
    // chosen, PIAttiPrAttori gets "IDCREDDEB = 57" and the list by location is unrestricted. With
    // nothing selected, neither is restricted.
    for (TCVOraQuery* q : { m_vw->PIAttiPr, PIAttiPrAttori }) {
        const bool mine = (q == PIAttiPrAttori) == parties;
        const QString wanted = mine ? condition : QString();
        // The query is run again just when its condition changed or it was closed. This method is
        // called on many events, and most of them leave one of the two lists as it was.
        if (q->filterSql() != wanted || !q->active()) {
            q->setFilterSql(wanted);
            q->close();
            q->open();
        }
    }
    DBGridAtti->SetDataSource(Lista() == PIAttiPr ? DSAttiPr : Lista() == PIAttiPrAttori ? DSAttiPrAttori : m_vw->DSAttiPr);
    // The full list takes no condition from the trees, so what narrows it is the search, applied
    // again here.
    if (BtnViewAll->isChecked())
        ApplicaRicerca();
    abilita();
}

// Builds one test from the search fields and puts it on the current list. The fields are joined
// with "and", and an empty one places no limit. With number 12 and a type chosen, a row must have
// both.
void TFormAttiPr::ApplicaRicerca()
{
    // the values compared as values, never pasted into a filter text: a number, a whole date, the combos' keys
    bool ok = false;
    const qint64 number = EdtNumRic->GetText().trimmed().toLongLong(&ok);
    const std::optional<qint64> wantedNumber = ok ? std::optional<qint64>(number) : std::nullopt;
    const QDate date = EdtDataRic->IsEmpty() ? QDate() : EdtDataRic->Date();
    std::optional<qint64> keys[2];
    const std::pair<controls::TCVDBLookupCombo*, const char*> combos[] = { { CBTipoTransRic, "IDTIPOTRANS" }, { CBTipoAttoRic, "IDTIPOATTOPR" } };
    for (int i = 0; i < 2; ++i) {
        // A combo with no choice gives text that does not convert, and its key stays unset. The
        // same holds for the number above.
        const qint64 k = combos[i].first->LookupValue().trimmed().toLongLong(&ok);
        if (ok)
            keys[i] = k;
    }
    TCVOraQuery* q = Lista();
    const bool any = wantedNumber || date.isValid() || keys[0] || keys[1];
    // The search belongs to one list at a time. A test left on a list used earlier would go on
    // hiding rows there after the fields had changed.
    for (TCVOraQuery* other : { PIAttiPr, PIAttiPrAttori, m_vw->PIAttiPr })
        if (other != q && other->filtered() && other->filterPredicate()) {
            other->setFiltered(false);
            other->setFilterPredicate({});
        }
    // With no criterion the filter is removed altogether instead of running a test that accepts
    // each row.
    if (!any) {
        q->setFiltered(false);
        q->setFilterPredicate({});
        abilita();
        return;
    }
    // The criteria are captured by value, because the data set keeps the test after this method
    // has returned. Later typing in the fields has no effect until the search is applied again.
    q->setFilterPredicate([wantedNumber, date, type = keys[0], deed = keys[1]](const TDataSet& d) {
        const auto integer = [&d](const char* name) {
            TField* f = d.findField(QString::fromLatin1(name));
            // A null column gives no value, which is unequal to any wanted number, so rows without
            // a number or type drop out when that field is searched and stay in when it is not.
            return f && !f->isNull() ? std::optional<qint64>(f->asInteger()) : std::nullopt;
        };
        TField* day = d.findField(QStringLiteral("DTAATTOPROPR"));
        return (!wantedNumber || integer("NUMATTOPROPR") == wantedNumber) && (!date.isValid() || (day && !day->isNull() && day->asDate() == date)) &&
            (!type || integer("IDTIPOTRANS") == type) && (!deed || integer("IDTIPOATTOPR") == deed);
    });
    q->setFiltered(true);
    abilita();
}

// Reads the lists again from the server, keeping each one's position. The trees come next, as they
// are built from those rows, and the conditions last, as they come from the trees.
void TFormAttiPr::Aggiorna()
{
    for (TCVOraQuery* q : { PIAttiPr, PIAttori, m_vw->PIAttiPr, PIAttiPrAttori, PILocalizzaz, m_vw->PIAttoriAtto })
        table::RefreshKeepingPosition(q);
    riempiAlberi();
    ApplicaAlbero();
}

// Takes the lock on the current deed. The row is located in PIAttiPr because the stamp is read
// there, even when the grid shows another list. A missing deed fails before the server is asked.
bool TFormAttiPr::blocca()
{
    const QString id = ChiaveAtto();
    if (id.isEmpty() || !PIAttiPr->locate(L("IDATTOPROPR"), id.toLongLong()))
        return false;
    const QString stamp = Field(PIAttiPr, "TMSLOCK");
    // a lock is never asked with an empty stamp
    if (stamp.trimmed().isEmpty())
        return false;
    return bloccaRiga("PkInventTabBase", L("PIAttiPropr"), id, stamp);
}

// The one place that changes mode with its side effects. It returns false when the mode is refused
// for lack of rights or of the lock. The card is not loaded here: callers do that before or after,
// and must not go on as if the mode had changed when this returns false.
bool TFormAttiPr::ImpostaModo(const QString& mode)
{
    // Whichever way MODIFICA is left, the lock is given back before anything else happens.
    if (m_mode == ModeModifica && mode != ModeModifica)
        rilascia();
    if (mode == ModeInserimento && !m_rights.insert)
        return false;
    // The lock is asked for on entry alone, so setting MODIFICA again keeps the one held. Either
    // the change or the delete right is enough, as Cancella also works from this mode. A refusal
    // falls back to RICERCA; the nested call cannot be refused in turn, so it goes one level deep.
    if (mode == ModeModifica && m_mode != ModeModifica && (!(m_rights.modify || m_rights.del) || !blocca())) {
        if (m_mode != ModeRicerca)
            ImpostaModo(ModeRicerca);
        return false;
    }
    m_mode = mode;
    // PIAttiPr still stands on some other deed during an entry. Its parties would show beside the
    // new one, so their query stays closed until the mode changes.
    if (mode == ModeInserimento)
        PIAttori->close();
    else if (!PIAttori->active())
        PIAttori->open();
    // Going back to the list reads it again, so deeds saved or deleted meanwhile show correctly.
    // It runs after m_mode is set, because the enabling it triggers depends on the mode.
    if (mode == ModeViste)
        Aggiorna();
    Pages->setCurrentIndex(mode == ModeViste ? 0 : 1);
    StatusBar->Panel(2)->setText(mode);
    BtnRicerche->setText(mode == ModeViste ? tr("Visualizza") : tr("Ricerche"));
    abilita();
    return true;
}

// Works out what can be used from the mode, the user's rights and the presence of the acts module.
// It keeps no state of its own and can be called at any time after the widgets exist.
void TFormAttiPr::abilita()
{
    const bool browse = m_mode == ModeViste || m_mode == ModeRicerca, editing = m_mode == ModeInserimento || m_mode == ModeModifica;
    const bool fields = m_rights.read && editing;
    abilitaComandi();
    BtnRicerche->setEnabled(m_rights.read && browse);
    BtnStampa->setEnabled(m_rights.print && browse);
    DBGridAtti->setEnabled(browse);
    abilitaNavigazione();
    for (QWidget* w : std::initializer_list<QWidget*> { EdtProgrInv, BtnCalcProgr, EdtDataAtto, EdtNumAtto, BtnCalcNum, BtnClearAtto, EdtNumReg,
             EdtNumTrascr, EdtDataReg, EdtDataTrascr, EdtCapReg, EdtCittaReg, EdtProvReg, EdtCapTr, EdtCittaTr, EdtProvTr, LblComuneReg,
             LblComuneTr, CBTipoTrans, CBTipoAtto, MOggetto, MNotaio })
        w->setEnabled(fields);
    // The act is described in one of two ways. With the acts module it is picked through the
    // button and the text is read-only; without it the button is disabled and the text is typed by
    // hand.
    const bool acts = DMMain && DMMain->ModuloAttiPresente();
    LblAtto->setEnabled(fields && acts);
    MDesAtto->setReadOnly(!(editing && !acts));
    // A party is stored under its deed's key, so these wait until the deed has been saved. They do
    // not need the deed in MODIFICA, since each party has its own lock.
    for (QPushButton* b : { BtnInsAttore, BtnModAttore, BtnDelAttore })
        b->setEnabled(m_mode == ModeRicerca || m_mode == ModeModifica);
    // Open in RICERCA too for a user with the change right, because pressing one of them there
    // first takes the deed for a change.
    for (QPushButton* b : { BtnInsLoc, BtnModLoc, BtnDelLoc, BtnEsistLoc })
        b->setEnabled(m_mode != ModeViste && (editing || m_rights.modify));
}

// Fills the card from the deed's row in PIAttiPr and returns false, leaving the fields as they
// were, when there is no current deed or it is not in that list. In RICERCA it runs again whenever
// the list moves.
bool TFormAttiPr::caricaScheda()
{
    const QString key = ChiaveAtto();
    if (key.isEmpty() || !PIAttiPr->locate(L("IDATTOPROPR"), key.toLongLong()))
        return false;
    // Closed and opened so that the parties are read afresh for the deed just located.
    PIAttori->close();
    PIAttori->open();
    EdtProgrInv->SetText(Field(PIAttiPr, "PROGRINVENT"));
    // Loaded with the same value as the visible field, so a difference between the two at save
    // time means the user changed the progressive.
    EdtProgrInvProp->SetText(Field(PIAttiPr, "PROGRINVENT"));
    EdtNumAtto->SetText(Field(PIAttiPr, "NUMATTOPROPR"));
    EdtDataAtto->SetText(Shown(PIAttiPr, "DTAATTOPROPR"));
    EdtIdAtto->SetText(Field(PIAttiPr, "IDATTO"));
    // The text stored with the deed goes in first, and mostraAtto then replaces it when the acts
    // module is present. The other way round, the stored text would overwrite the act's.
    MDesAtto->SetMLText(Field(PIAttiPr, "DESATTO"));
    mostraAtto();
    EdtNumTrascr->SetText(Field(PIAttiPr, "NUMTRASCR"));
    EdtDataTrascr->SetText(Shown(PIAttiPr, "DTATRASCR"));
    EdtNumReg->SetText(Field(PIAttiPr, "NUMREGISTR"));
    EdtDataReg->SetText(Shown(PIAttiPr, "DTAREGISTR"));
    MNotaio->SetMLText(Field(PIAttiPr, "NOTAIOROGANTE"));
    MOggetto->SetMLText(Field(PIAttiPr, "OGGETTO"));
    EdtIdLocaliz->SetText(Field(PIAttiPr, "IDLOCALIZZAZ"));
    EdtIdCittaReg->SetText(Field(PIAttiPr, "IDRCITTAREG"));
    EdtIdCittaTr->SetText(Field(PIAttiPr, "IDRCITTATR"));
    CBTipoTrans->SetLookupValue(Field(PIAttiPr, "IDTIPOTRANS"));
    CBTipoAtto->SetLookupValue(Field(PIAttiPr, "IDTIPOATTOPR"));
    // The municipality keys were put in the hidden fields above, and the visible postcode, name
    // and province are now derived from them.
    ImpostaDatiCitta(m_inv->CPCitta, EdtCapReg, EdtCittaReg, EdtProvReg, EdtIdCittaReg->GetText(), true);
    ImpostaDatiCitta(m_inv->CPCitta, EdtCapTr, EdtCittaTr, EdtProvTr, EdtIdCittaTr->GetText(), true);
    riempiLocalizzazione();
    RiempiAttore();
    abilita();
    return true;
}

// Empties the card for a new deed. The date starts at the current work date, and the two
// progressives are left to CalcolaProgressivo, which Inserimento calls next.
void TFormAttiPr::svuotaScheda()
{
    for (controls::TCVEdit* e : { EdtNumAtto, EdtIdAtto, EdtNumTrascr, EdtNumReg, EdtIdCittaReg, EdtIdCittaTr, EdtIdLocaliz })
        e->SetText(QString());
    for (controls::TCVMemo* m : { MNotaio, MOggetto, MDesAtto })
        m->SetMLText(QString());
    EdtDataTrascr->SetText(QString());
    EdtDataReg->SetText(QString());
    CBTipoTrans->SetLookupValue(QString());
    CBTipoAtto->SetLookupValue(QString());
    EdtDataAtto->SetDate(CurrentWorkDate());
    ImpostaDatiCitta(m_inv->CPCitta, EdtCapReg, EdtCittaReg, EdtProvReg, QString(), true);
    ImpostaDatiCitta(m_inv->CPCitta, EdtCapTr, EdtCittaTr, EdtProvTr, QString(), true);
    riempiLocalizzazione();
    RiempiAttore();
}

// Shows the description of the act whose key is in EdtIdAtto.
void TFormAttiPr::mostraAtto()
{
    const QString key = EdtIdAtto->GetText().trimmed();
    movements::TDMGestGenerale* gg = movements::TDMGestGenerale::instance();
    // without the acts module the text is the user's and stays as loaded
    if (!(DMMain && DMMain->ModuloAttiPresente()) || !gg || !gg->CfAtti)
        return;
    // Emptied before the search, so that a deed with no act, or with one not found, does not keep
    // the text of the act shown before.
    MDesAtto->SetMLText(QString());
    if (key.isEmpty())
        return;
    table::OpenIfClosed(gg->CfAtti);
    if (gg->CfAtti->locate(L("IDATTO"), key.toLongLong()))
        MDesAtto->SetMLText(Field(gg->CfAtti, "DESESTESA"));
}

// Shows the location whose key is in EdtIdLocaliz; an empty or unknown key empties the panel. It
// also moves the shared list of locations to that row.
void TFormAttiPr::riempiLocalizzazione()
{
    TCVOraQuery* places = m_inv->PILocalizzazioni;
    const QString key = EdtIdLocaliz->GetText().trimmed();
    const bool found = !key.isEmpty() && places->locate(L("IDLOCALIZZAZ"), key.toLongLong());
    LblLocaliz->setText(found ? PlaceText(places) : QString());
    LblCittaLoc->setText(found ? Shown(places, "DESCITTA") : QString());
    LblCapLoc->clear();
    LblProvLoc->clear();
}

// Rebuilds the tree of the deed's parties, puts PIAttori on the chosen one and fills the panel
// from the register of subjects. It serves both as the refresh after a change and as the answer to
// a click in the tree.
void TFormAttiPr::RiempiAttore()
{
    {
        // The rebuild changes the current item, whose signal calls this same method; without the
        // block it would call itself.
        const QSignalBlocker block(TreeAttoriAtto);
        // the party picked in the tree, else the one the list stands on
        const QString chosen = TreeAttoriAtto->currentItem() ? TreeAttoriAtto->currentItem()->data(0, Qt::UserRole).toString()
                                                             : Field(PIAttori, "PROGRATTOREATTOPR");
        TreeAttoriAtto->clear();
        if (PIAttori->active())
            for (PIAttori->first(); !PIAttori->eof(); PIAttori->next()) {
                auto* item = new QTreeWidgetItem(TreeAttoriAtto, { Field(PIAttori, "IDCREDDEB") + L(" ") + Field(PIAttori, "DENOMINAZIONE") + L(" : ") +
                                                                   (Field(PIAttori, "FLATTIVOPASS") == QLatin1String("A") ? tr("Attivo") : tr("Passivo")) });
                item->setData(0, Qt::UserRole, Field(PIAttori, "PROGRATTOREATTOPR"));
            }
        // Selects the remembered party again, or the first when none was remembered. A remembered
        // key that this deed's parties do not include selects nothing, and the panel then stays
        // empty.
        for (int i = 0; i < TreeAttoriAtto->topLevelItemCount(); ++i)
            if (TreeAttoriAtto->topLevelItem(i)->data(0, Qt::UserRole).toString() == chosen || (chosen.isEmpty() && i == 0))
                TreeAttoriAtto->setCurrentItem(TreeAttoriAtto->topLevelItem(i));
    }
    // The loop above left the query past its last row. Locking, releasing and deleting read the
    // party from the query's current row, so it must be put back on the one selected in the tree.
    if (QTreeWidgetItem* item = TreeAttoriAtto->currentItem())
        PIAttori->locate(L("PROGRATTOREATTOPR"), item->data(0, Qt::UserRole).toString().toLongLong());
    TCVOraQuery* subjects = m_inv->CFCredDeb;
    // The checks run from left to right, and the search in the register of subjects comes last,
    // when there is a party to look for. If any fails, each label below is emptied instead of
    // keeping the previous party's data.
    const bool found = m_mode != ModeInserimento && PIAttori->active() && !PIAttori->isEmpty() && TreeAttoriAtto->currentItem() &&
        subjects->locate(L("IDCREDDEB"), Field(PIAttori, "IDCREDDEB").toLongLong());
    const auto show = [&](QLabel* l, const char* column) { l->setText(found ? Field(subjects, column) : QString()); };
    show(LblDenom, "DENOMINAZIONE");
    show(LblTel, "TELEFONO");
    show(LblCell, "CELLULARE");
    show(LblFax, "FAX");
    show(LblPIva, "PARTIVA");
    show(LblCodFisc, "CODFISC");
    show(LblEMail, "EMAIL");
    show(LblIndirizzo, "INDIRIZZO");
    LblAttivoPass->setText(!found ? QString() : Field(PIAttori, "FLATTIVOPASS") == QLatin1String("A") ? tr("Attivo") : tr("Passivo"));
    ImpostaDatiCitta(m_inv->CPCitta, LblCapRes, LblCittaRes, LblProvRes, found ? Field(subjects, "IDRCITTARES") : QString(), false);
    // The details dialog is offered just for subjects whose FLTIPOSOGG is "F".
    BtnDettagli->setEnabled(found && Field(subjects, "FLTIPOSOGG") == QLatin1String("F"));
}

// Switches between list and card, and does nothing while a deed is being entered or changed.
void TFormAttiPr::Ricerche()
{
    if (m_mode == ModeRicerca) {
        ImpostaModo(ModeViste);
        return;
    }
    // The card is loaded before the mode changes, so with an empty list the user stays on the list
    // page.
    if (m_mode == ModeViste && caricaScheda())
        ImpostaModo(ModeRicerca);
}

// Starts a new deed. The search is emptied and the full list chosen first, so that no leftover
// condition can hide the deed once it is saved.
void TFormAttiPr::Inserimento()
{
    {
        // Checking the button would run ApplicaAlbero through its signal; the call is made once,
        // below, after all the fields are empty.
        const QSignalBlocker block(BtnViewAll);
        EdtNumRic->SetText(QString());
        EdtDataRic->SetText(QString());
        CBTipoTransRic->SetLookupValue(QString());
        CBTipoAttoRic->SetLookupValue(QString());
        BtnViewAll->setChecked(true);
    }
    ApplicaAlbero();
    // The mode is set before the card is emptied: a refusal then leaves the card alone, and
    // RiempiAttore, called by svuotaScheda, depends on the mode to show no party.
    if (!ImpostaModo(ModeInserimento))
        return;
    m_inserted.clear();
    svuotaScheda();
    CalcolaProgressivo();
}

// Opens the current deed for a change, from the list or from the card.
void TFormAttiPr::Modifica()
{
    // the card first: a refused lock leaves it shown in RICERCA
    if (ChiaveAtto().isEmpty() || !caricaScheda()) {
        ShowMsgDlg(m_caption, tr("Nessun dato selezionato"), IconInfo, BtnOk);
        return;
    }
    // With the lock held, the fields are filled once more from the row in PIAttiPr.
    if (ImpostaModo(ModeModifica))
        caricaScheda();
}

// Asks the server for a deed number. The number depends on type and date, so both must be filled
// in first.
void TFormAttiPr::CalcolaNumero()
{
    const QString type = CBTipoAtto->LookupValue().trimmed();
    if (type.isEmpty() || EdtDataAtto->IsEmpty()) {
        ShowMsgDlg(m_caption, tr("Specificare tipo e data dell'Atto di Proprietà."), IconWarning, BtnOk);
        return;
    }
    // The "?" marks a place for a result: call writes it back into the same list. If the answer is
    // 18, the last entry changes from "?" to "18" and that text goes into the field. A failed call
    // leaves the field as it was.
    QStringList args { type, Date(EdtDataAtto), L("?") };
    if (call("PkInventTabBase", "fnPIAttiProprMax", args))
        EdtNumAtto->SetText(args.constLast());
}

// Puts the new progressive in both fields, so proposed and typed values start out equal. Pressing
// the button on a changed card replaces both in the same way.
void TFormAttiPr::CalcolaProgressivo()
{
    QStringList args { GetSessionCode(), L("?") };
    if (call("PkInventTabBase", "fnPIAttiProprProgrInv", args)) {
        EdtProgrInv->SetText(args.constLast());
        EdtProgrInvProp->SetText(args.constLast());
    }
}

// The 17 values of the card in the order in which the insert and the update take them. The
// arguments are positional, so an entry moved or added here has to match both stored functions.
QStringList TFormAttiPr::valori() const
{
    return { EdtProgrInvProp->GetText().trimmed(), EdtProgrInv->GetText().trimmed(), EdtNumAtto->GetText().trimmed(), Date(EdtDataAtto),
        CBTipoTrans->LookupValue().trimmed(), CBTipoAtto->LookupValue().trimmed(), MOggetto->GetMLText().trimmed(), EdtIdAtto->GetText().trimmed(),
        MDesAtto->GetMLText().trimmed(), EdtIdLocaliz->GetText().trimmed(), EdtNumReg->GetText().trimmed(), Date(EdtDataReg),
        EdtIdCittaReg->GetText().trimmed(), MNotaio->GetMLText().trimmed(), EdtNumTrascr->GetText().trimmed(), Date(EdtDataTrascr),
        EdtIdCittaTr->GetText().trimmed() };
}

// Saves the card and, on success, shows the saved deed in RICERCA. False means nothing was saved,
// and the user can correct the card and try again.
bool TFormAttiPr::Conferma()
{
    if (m_mode != ModeInserimento && m_mode != ModeModifica)
        return false;
    if (EdtNumAtto->GetText().trimmed().isEmpty() || EdtDataAtto->IsEmpty() || CBTipoAtto->LookupValue().trimmed().isEmpty()) {
        ShowMsgDlg(m_caption, tr("Dati obbligatori non inseriti o errati."), IconWarning, BtnOk);
        return false;
    }
    const bool insert = m_mode == ModeInserimento;
    // Insert adds the session and two results to the 17 values, so the list has 20 entries and the
    // new key is at 18. Update puts the locked key in front and adds the session and one result,
    // also 20 entries.
    QStringList args = valori();
    if (insert)
        args << GetSessionCode() << L("?") << L("?");
    else
        args = QStringList { m_locked } + args + QStringList { GetSessionCode(), L("?") };
    // a refused save keeps what was typed, the mode and the lock
    if (!call("PkInventTabBase", insert ? "fnPIAttiProprIns" : "fnPIAttiProprUpd", args)) {
        if (insert)
            m_inserted.clear();
        return false;
    }
    // The key of an update is the one that was locked, not the one under the list's cursor.
    const QString saved = insert ? args.value(args.size() - 2) : m_locked;
    if (insert)
        m_inserted = saved;
    else
        m_locked.clear(); // the update ended the lock
    {
        // The full list is chosen so that the tree's condition cannot exclude the saved deed, for
        // instance after its location was changed. Aggiorna, just below, applies the choice, so
        // the button's own signal is not needed.
        const QSignalBlocker block(BtnViewAll);
        BtnViewAll->setChecked(true);
    }
    Aggiorna();
    PIAttiPr->locate(L("IDATTOPROPR"), saved.toLongLong());
    // Set directly, before ImpostaModo: the update has already ended the lock, so the release on
    // leaving MODIFICA must not run. RiempiAttore also needs a mode other than INSERIMENTO to show
    // the parties.
    m_mode = ModeRicerca;
    caricaScheda();
    ImpostaModo(ModeRicerca);
    return true;
}

// Drops what was typed after a question. A change gives back the lock and reloads the stored
// values; an entry goes back to the list, as nothing was written for it.
void TFormAttiPr::Abbandona()
{
    if (ShowMsgDlg(m_caption, tr("Sicuro di voler abbandonare?"), IconWarning, BtnSi | BtnNo) != ResultYes)
        return;
    if (m_mode == ModeModifica) {
        rilascia();
        caricaScheda();
        ImpostaModo(ModeRicerca);
    } else if (m_mode == ModeInserimento) {
        ImpostaModo(ModeViste);
    }
}

// Deletes the deed that is locked, so it works from MODIFICA alone. If the server refuses, the
// mode and the lock stay as they are.
void TFormAttiPr::Cancella()
{
    if (m_mode != ModeModifica)
        return;
    if (ShowMsgDlg(m_caption, tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return;
    QStringList args { m_locked, GetSessionCode() };
    if (!call("PkInventTabBase", "fnPIAttiProprDel", args))
        return;
    m_locked.clear(); // the delete ended the lock
    // Back on the list, ImpostaModo reads the data again, which removes the deleted row.
    ImpostaModo(ModeViste);
}

// Takes the lock on the party that PIAttori stands on, apart from the deed's own lock. Deed, party
// and stamp must all be known; otherwise it fails without asking the server.
bool TFormAttiPr::bloccaAttore()
{
    const QString deed = ChiaveAtto(), party = Field(PIAttori, "PROGRATTOREATTOPR"), stamp = Field(PIAttori, "TMSLOCK");
    if (deed.isEmpty() || party.isEmpty() || stamp.trimmed().isEmpty())
        return false;
    QStringList args { deed, party, GetSessionCode(), stamp, L("?") };
    return call("PkInventTabBase", "fnPIAttoriAttoPrRLkDph", args);
}

// Gives back the lock of the current party. PIAttori must not have moved since bloccaAttore, or
// the release would name another party.
void TFormAttiPr::rilasciaAttore()
{
    QStringList args { ChiaveAtto(), Field(PIAttori, "PROGRATTOREATTOPR"), GetSessionCode() };
    call("PkInventTabBase", "fnPIAttoriAttoPrRls", args);
}

void TFormAttiPr::InserisciAttore()
{
    if (m_mode == ModeInserimento || ChiaveAtto().isEmpty())
        return;
    // PIAttori depends on the row of PIAttiPr, so that list is put on the current deed before the
    // dialog opens and the parties are read again.
    PIAttiPr->locate(L("IDATTOPROPR"), ChiaveAtto().toLongLong());
    if (g_party && g_party(*this, ModeInserimento) == 1)
        table::RefreshKeepingPosition(PIAttori);
    RiempiAttore();
}

void TFormAttiPr::ModificaAttore()
{
    if (m_mode == ModeInserimento)
        return;
    if (!PIAttori->active() || PIAttori->isEmpty()) {
        ShowMsgDlg(m_caption, tr("Nessun dato specificato"), IconInfo, BtnOk);
        return;
    }
    // a party whose lock fails opens no dialog
    if (!bloccaAttore())
        return;
    if (g_party && g_party(*this, ModeModifica) == 1)
        table::RefreshKeepingPosition(PIAttori);
    else if (!g_party)
        rilasciaAttore();
    RiempiAttore();
}

// The lock is taken before the question, so the row cannot be changed by others while the user
// decides. Each way out after that gives it back, except a successful delete, which leaves no row
// to release.
void TFormAttiPr::CancellaAttore()
{
    if (m_mode == ModeInserimento || !PIAttori->active() || PIAttori->isEmpty() || !bloccaAttore())
        return;
    if (ShowMsgDlg(m_caption, tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes) {
        rilasciaAttore();
        return;
    }
    QStringList args { ChiaveAtto(), Field(PIAttori, "PROGRATTOREATTOPR"), GetSessionCode() };
    if (call("PkInventTabBase", "fnPIAttoriAttoPrDel", args))
        table::RefreshKeepingPosition(PIAttori);
    else
        rilasciaAttore(); // a refused delete leaves no lock behind
    RiempiAttore();
}

void TFormAttiPr::DettagliAttore()
{
    if (!PIAttori->active() || PIAttori->isEmpty()) {
        ShowMsgDlg(m_caption, tr("Nessun dato selezionato"), IconInfo, BtnOk);
        return;
    }
    if (g_details)
        g_details(*this);
}

// Makes sure a change of location happens in a mode that can save it. In INSERIMENTO and MODIFICA
// there is nothing to do.
bool TFormAttiPr::localizzazioneDaRicerca()
{
    // pressed on the card shown, the deed is first taken for a change
    return m_mode != ModeRicerca || ImpostaModo(ModeModifica);
}

// Ends a change of location. In MODIFICA a confirmed one saves the whole card at once, other edits
// included, and a cancelled one goes through the question in Abbandona. In INSERIMENTO the new key
// waits on the card for the user's own save.
void TFormAttiPr::dopoLocalizzazione(bool confirmed)
{
    if (m_mode != ModeModifica)
        return;
    if (confirmed)
        Conferma();
    else
        Abbandona();
}

// Links the deed to a location already in the register. The look-up puts the chosen key in the
// hidden field, and the panel is filled from there.
void TFormAttiPr::LocalizzazioneEsistente()
{
    if (!localizzazioneDaRicerca())
        return;
    table::TPar par;
    par.AddParam(EdtIdLocaliz->objectName(), L("IDLOCALIZZAZ"), EdtIdLocaliz->GetText(), L("INOUT"));
    const bool ok = table::ShowLookUp(this, par, m_inv->DSLocalizzazioni, m_caption, m_user);
    if (ok)
        riempiLocalizzazione();
    dopoLocalizzazione(ok);
}

// Takes the location off the deed by saving an empty key; the location's own record is not deleted
// here. The question comes before the lock, so answering no leaves the mode unchanged.
void TFormAttiPr::CancellaLocalizzazione()
{
    if (EdtIdLocaliz->GetText().trimmed().isEmpty()) {
        ShowMsgDlg(m_caption, tr("Nessun dato specificato"), IconInfo, BtnOk);
        return;
    }
    if (ShowMsgDlg(m_caption, tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes || !localizzazioneDaRicerca())
        return;
    EdtIdLocaliz->SetText(QString());
    riempiLocalizzazione();
    dopoLocalizzazione(true);
}

// Prints one deed: a stored function prepares two views, the print queries are pointed at them,
// and the template runs over the deed, its location and its parties.
std::shared_ptr<report::Document> TFormAttiPr::StampaScheda(QChar language)
{
    const QString key = ChiaveAtto();
    if (key.isEmpty())
        return {};
    // The two results are the names of the views, the deed's at index 2 and the parties' at index
    // 3.
    QStringList args { key, GetSessionCode(), L("?"), L("?") };
    // a refused call or a missing view prints nothing stale
    if (!call("pkInventStampe", "fnVwPRNAttoPropr", args) || args.value(2).trimmed().isEmpty() || args.value(3).trimmed().isEmpty())
        return {};
    TCVOraQuery *deed = m_prints->Query, *parties = m_prints->Query1;
    // Points one of the print module's queries at a view. Master, filter and language columns are
    // set anew each time, so that nothing from an earlier use of the query restricts or alters
    // this one.
    const auto point = [&](TCVOraQuery* q, const QString& view, const QString& order, const QStringList& languages) {
        q->close();
        q->setMasterSource(nullptr);
        q->setFilterSql(QString());
        q->setSql(L("SELECT * FROM ") + view + order);
        q->setLanguageFields(languages);
        for (const char* date : { "DTAATTOPROPR", "DTAREGISTR", "DTATRASCR", "DTAATTO" })
            q->setColumnType(L(date), FieldType::Date);
        q->open();
    };
    point(deed, args.value(2).trimmed(), QString(),
        { L("DESTIPOATTO"), L("DESTIPOATTOPR"), L("DESTIPOTRANS"), L("OGGETTO"), L("NOTAIOROGANTE"), L("DESATTO"), L("DESCITTAREG"), L("DESCITTATR") });
    point(parties, args.value(3).trimmed(), L(" ORDER BY FLATTIVOPASS, DESATTORE, IDCREDDEB"),
        { L("DESATTORE"), L("INDIRIZZO"), L("DESCITTARES"), L("DESNAZIONE"), L("DESCITTANAS"), L("DESFLATTPASS") });
    // the location of the deed alone
    TCVOraQuery* places = m_inv->PILocalizzazioni;
    const QString place = Field(PIAttiPr, "IDLOCALIZZAZ");
    places->setFilter(L("IDLOCALIZZAZ = %1").arg(place.isEmpty() ? L("-1") : QString::number(place.toLongLong())));
    // This is the same list the card searches for its location. The filter must come off after the
    // run, whether it succeeded or not, or other deeds' locations would no longer be found.
    places->setFiltered(true);

    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(language);
    const QString file = L("RptSchedaAttoPropr.rtm");
    const QString path = print::TemplatePath(options, file, &menu, false, false);
    // A missing template becomes a result that carries an error text, so it is reported by the
    // same branch as a template that fails to load.
    report::TemplateResult t = path.isEmpty() ? report::TemplateResult { nullptr, print::TemplateNotFoundText(options, file, &menu, false, false) }
                                              : report::loadTemplate(path);
    std::shared_ptr<report::Document> document;
    if (!t) {
        ShowMsgDlg(m_caption, t.error, IconError, BtnOk);
    } else {
        report::ReportRunner runner(t.report);
        // The runner is given pointers to these three, so they have to stay alive until run has
        // returned.
        report::DataSetPipeline a(L("DBPipeAtto"), deed), l(L("DBPipeLocaliz"), places), p(L("DBPipeAttori"), parties);
        for (report::DataSetPipeline* pipe : { &a, &l, &p }) {
            runner.setPipeline(pipe);
        }
        deed->first();
        places->first();
        parties->first();
        report::RunResult r = runner.run();
        if (r)
            document = r.document;
        else
            ShowMsgDlg(m_caption, r.error, IconError, BtnOk);
    }
    // afterwards everything as it was
    places->setFiltered(false);
    places->setFilter(QString());
    deed->close();
    parties->close();
    PIAttiPr->locate(L("IDATTOPROPR"), key.toLongLong());
    return document;
}

// The wait frame is taken down before the preview opens. StampaScheda may return null after a
// refusal or an error, and that result is passed on as it is.
std::shared_ptr<report::Document> TFormAttiPr::Stampa()
{
    if (!m_rights.print || !Lista()->active() || Lista()->isEmpty())
        return {};
    forms::ShowWaitFrame(StatusBar, 2);
    std::shared_ptr<report::Document> document = StampaScheda(SessionLanguage());
    forms::HideWaitFrame();
    return mostraStampa(document);
}

// True means the user agrees to drop the operation in progress.
bool TFormAttiPr::chiediAbbandono()
{
    return ShowMsgDlg(m_caption, tr(" Annullare l'operazione in corso ?"), IconWarning, BtnOk | BtnAnnulla) == ResultOk;
}

// Connects the register to its two party dialogs and to the menu. Without the first call the form
// still opens, but its party commands have no dialog to show.
void RegisterDeedsForms()
{
    TFormAttiPr::SetPartyDialogs([](TFormAttiPr& deeds, const QString& mode) { return TFormDlgAttori::ShowForm(deeds, mode); },
        [](TFormAttiPr& deeds) { TFormDlgDettAttore::ShowForm(deeds); });
    RegisterMenuForm("TFormAttiPr.ShowForm", &TFormAttiPr::ShowForm);
}

} // namespace corvan::inventory
