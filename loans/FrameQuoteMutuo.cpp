/*
 * Shows and edits how the capital and interest quotas of a loan instalment are assigned to
 * chapter, commitment, cost centre and destination. A quota row read from MUMANDMUTUI passes
 * through fill() into the page's hidden id fields, whose textChanged handlers look up the labels
 * the user sees. Inserimento and Modifica take the loan's lock and set the mode; Conferma sends
 * the page's values to a stored function, rereads both queries and shows the row again. Abilita
 * derives the enabling from mode, ids and current rows, and m_loading keeps the handlers quiet
 * while code fills the page. Open() must run first, since the labels come from the pickers'
 * queries.
 */
#include "loans/FrameQuoteMutuo.h"

#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "economic/cost_centres/FrmDlgDettCdC.h"
#include "loans/DMMutui.h"
#include "loans/FrmEntiMut.h"
#include "loans/QuotaPickers.h"
#include "movements/MovementFormTools.h"

#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvan::loans {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kPackage = S("PkMutui");

QString Field(TDataSet* ds, const char* name)
{
    return table::Field(ds, name);
}

// The page's object names end in QC (capital) or QI (interest), as the register names them.
QString Named(const char* stem, int page) { return S(stem) + (page == 0 ? S("QC") : S("QI")); }

} // namespace

TFrameQuoteMutuo::TFrameQuoteMutuo(TDMMutui* dm, QWidget* parent) : QWidget(parent), m_dm(dm), m_lock(dm)
{
    setObjectName(S("FrameQuoteMutuo"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QHBoxLayout;
    // The caption is passed untranslated together with tr, so that RetranslateCaptions can set it
    // again when the language changes.
    const auto button = [&](const char* name, const char* caption) {
        auto* b = TrCaption(new QPushButton(this), caption, tr);
        b->setObjectName(S(name));
        bar->addWidget(b);
        return b;
    };
    BtnInserimento = button("BtnInserimentoQuota", QT_TR_NOOP("Inserimento"));
    BtnModifica = button("BtnModificaQuota", QT_TR_NOOP("Modifica"));
    BtnCancella = button("BtnCancellaQuota", QT_TR_NOOP("Cancella"));
    BtnAnnulla = button("BtnAnnullaQuota", QT_TR_NOOP("Annulla"));
    BtnConferma = button("BtnConfermaQuota", QT_TR_NOOP("Conferma"));
    bar->addStretch(1);
    const auto tool = [&](const char* name, const char* caption) {
        auto* b = TrCaption(new QToolButton(this), caption, tr);
        b->setObjectName(S(name));
        bar->addWidget(b);
        return b;
    };
    BtnHtml = tool("BtnHtmlMand", QT_TR_NOOP("Html"));
    BtnExcel = tool("BtnExcelMand", QT_TR_NOOP("Excel"));
    v->addLayout(bar);

    DBGridMand = new controls::TCVwwDBGrid(this);
    DBGridMand->setObjectName(S("DBGridMand"));
    DBGridMand->setMinimumHeight(50);
    DBGridMand->setMaximumHeight(120); // an instalment has few quotas: the plan keeps the room
    v->addWidget(DBGridMand);
    PCCapImp = new QTabWidget(this);
    PCCapImp->setObjectName(S("PCCapImp"));
    v->addWidget(PCCapImp);
    buildPage(0);
    buildPage(1);

    // Made after the pages: the pickers get this frame, and each choice later names the page
    // fields it concerns by object name. Renaming a field in buildPage therefore touches the
    // pickers too.
    Pickers = new TQuotaPickers(m_dm->MUMANDMUTUI->session(), this);
    CfCapitoliPeg = Pickers->CfCapitoliPeg;
    CFImpegni = Pickers->CFImpegni;
    CFCdc = Pickers->CFCdc;

    DBGridMand->SetDataSource(m_dm->DSMUMANDMUTUI);
    DBGridMand->SetColumns({S("TIPO"), S("ESERCAP"), S("UEB"), S("NUMCDR"), S("CODRESP"), S("CAP"), S("ART"), S("NUMIMP"), S("DTAIMP"),
                            S("NUMMAND"), S("DTAMAND"), S("IMPCAPQUOTAINTER")});
    DBGridMand->SetColumnTitles({{"TIPO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Quota")},
                                 {"ESERCAP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.Cap.")},
                                 {"UEB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "UEB")},
                                 {"NUMCDR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "C.di R.")},
                                 {"CODRESP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Resp.")},
                                 {"CAP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cap.")},
                                 {"ART", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Art.")},
                                 {"NUMIMP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Num.Imp.")},
                                 {"DTAIMP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Imp.")},
                                 {"NUMMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Num. Mand.")},
                                 {"DTAMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Mand.")},
                                 {"IMPCAPQUOTAINTER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Quota Int. Parz.")}});

    connect(BtnInserimento, &QPushButton::clicked, this, [this] { Inserimento(); });
    connect(BtnModifica, &QPushButton::clicked, this, [this] { Modifica(); });
    connect(BtnCancella, &QPushButton::clicked, this, [this] { Cancella(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { Annulla(); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnHtml, &QToolButton::clicked, this,
            [this] { movements::form::ExportMovementGrid(DBGridMand, movements::form::ExportFormat::Html, window()->windowTitle(), {}); });
    connect(BtnExcel, &QToolButton::clicked, this,
            [this] { movements::form::ExportMovementGrid(DBGridMand, movements::form::ExportFormat::Excel, window()->windowTitle(), {}); });
    // Connected only after both pages exist: adding the first tab already emits currentChanged,
    // and MostraPagina would then reach fields of the second page and pickers that are still null.
    connect(PCCapImp, &QTabWidget::currentChanged, this, [this](int page) {
        if (!m_loading)
            MostraPagina(page);
    });
    // the quota rows follow the instalment; the page follows the quota row
    for (auto signal : {&TDataSet::afterScroll, &TDataSet::afterOpen})
        connect(m_dm->MUMANDMUTUI, signal, this, [this] {
            // A scroll during an edit must not overwrite what was typed, and one caused by the
            // frame's own locate or refresh is skipped because the caller loads the row itself
            // afterwards.
            if (!m_loading && m_mode == ModeRicerca)
                CaricaRata();
        });
    retranslateUi();
    // Gives the first enabling. It also releases the lock before one was ever taken, so Release
    // has to accept that.
    ImpostaModo(ModeRicerca);
}

// A frame destroyed in the middle of an edit gives its lock back here.
TFrameQuoteMutuo::~TFrameQuoteMutuo() { release(); }

// Lays out one page as a grid with a row per Line: the clickable label in column 0, the values
// from column 1 and the delete button in column 7. The last row, LineCount, holds the amount and
// the Zorak button.
void TFrameQuoteMutuo::buildPage(int page)
{
    Page& p = Pg[page];
    auto* w = new QWidget(PCCapImp);
    w->setObjectName(page == 0 ? S("TSQuotaCapitale") : S("TSQuotaInteressi"));
    // The tab starts without a title; retranslateUi sets it, at the end of the constructor and at
    // each change of language.
    PCCapImp->addTab(w, QString());
    auto* outer = new QVBoxLayout(w);
    auto* box = TrCaption(new QGroupBox(w), QT_TR_NOOP("Dati del capitolo / Impegno"), tr);
    outer->addWidget(box);
    auto* g = new QGridLayout(box);
    const auto label = [&](const QString& name) {
        auto* l = new QLabel(box);
        l->setObjectName(name);
        return l;
    };
    const auto hidden = [&](const char* stem) {
        auto* e = new controls::TCVEdit(box);
        e->setObjectName(Named(stem, page));
        e->hide();
        return e;
    };
    // These hidden fields are the page's real state: Conferma sends their text, and the visible
    // chapter and commitment labels are derived from them. EdtIdMand has no picker; a value in it
    // marks the quota as ordered and blocks the choices in Abilita.
    p.EdtIdCap = hidden("EdtIdCap");
    p.EdtIdImp = hidden("EdtIdImp");
    p.EdtIdMand = hidden("EdtIdMand");
    // The null entry is the destination, whose names end in Cap or Int instead of QC or QI and are
    // built from `suffix` below.
    const char* lkp[LineCount] = {"LblCapLkp", "LblImpLkp", "LblCdcLkp", nullptr};
    const char* captions[LineCount] = {QT_TR_NOOP("Capitolo "), QT_TR_NOOP("Impegno"), QT_TR_NOOP("C.di C."), QT_TR_NOOP("Destinazione capitolo")};
    const QString suffix = page == 0 ? S("Cap") : S("Int");
    for (int line = 0; line < LineCount; ++line) {
        const QString name = lkp[line] ? Named(lkp[line], page) : S("LblDestLkp") + suffix;
        p.Lkp[line] = TrCaption(label(name), captions[line], tr);
        p.Del[line] = new QToolButton(box);
        // The button's name comes from its label's: on the capital page LblCapLkpQC gives
        // LblCapDelQC, while the destination line has BtnDelDestCap.
        p.Del[line]->setObjectName(lkp[line] ? QString(name).replace(S("Lkp"), S("Del")) : S("BtnDelDest") + suffix);
        p.Del[line]->setText(S("X"));
        g->addWidget(p.Lkp[line], line, 0);
        g->addWidget(p.Del[line], line, 7);
    }
    p.LEser = label(Named("LEserCap", page));
    p.LUeb = label(Named("LUeb", page));
    p.LCdr = label(Named("LCdr", page));
    p.LCapArt = label(Named("LCapArt", page));
    p.LDesCap = label(Named("LDesCap", page));
    int col = 1;
    for (QLabel* l : {p.LEser, p.LUeb, p.LCdr, p.LCapArt, p.LDesCap})
        g->addWidget(l, Chapter, col++);
    p.LEserImp = label(Named("LEserImp", page));
    p.LNumImp = label(Named("LNumImp", page));
    p.LDtaImp = label(Named("LDtaImp", page));
    col = 1;
    for (QLabel* l : {p.LEserImp, p.LNumImp, p.LDtaImp})
        g->addWidget(l, Commitment, col++);
    p.LblCdc = label(page == 0 ? S("LblCdcCap") : S("LblCdcInt"));
    p.LblDesCdc = label(page == 0 ? S("LblDesCdcCap") : S("LblDesCdcInt"));
    g->addWidget(p.LblCdc, Centre, 1);
    g->addWidget(p.LblDesCdc, Centre, 2, 1, 4);
    TrCaption(p.Lkp[Destination], QT_TR_NOOP("Modifica Codice Gestionale"), tr, CaptionRole::ToolTip);
    p.LDesDestUso = label(S("LDesDestUso") + suffix);
    g->addWidget(p.LDesDestUso, Destination, 1, 1, 5);
    // The capital page has no amount field, so its EdtImp stays null and code that handles both
    // pages has to test it first.
    if (page == 1) {
        p.EdtImp = new controls::TCVCurrencyEdit(box);
        p.EdtImp->setObjectName(S("EdtImpCapQI"));
        auto* l = TrCaption(new QLabel(box), QT_TR_NOOP("Importo"), tr);
        l->setBuddy(p.EdtImp);
        g->addWidget(l, LineCount, 0);
        g->addWidget(p.EdtImp, LineCount, 1, 1, 2);
    }
    p.BtnCentriZorak = TrCaption(new QPushButton(box), QT_TR_NOOP("Gestione Centri Zorak"), tr);
    TrCaption(p.BtnCentriZorak, QT_TR_NOOP("Apre la dialog per la gestione dei Centri Zorak"), tr, CaptionRole::ToolTip);
    p.BtnCentriZorak->setObjectName(page == 0 ? S("BtnCentriZorakQc") : S("BtnCentriZorakQi"));
    g->addWidget(p.BtnCentriZorak, LineCount, 3, 1, 4); // beside the amount: the tab stays low

    movements::form::OnLabelClick(p.Lkp[Chapter], [this, page] { ScegliCapitolo(page); });
    movements::form::OnLabelClick(p.Lkp[Commitment], [this, page] { ScegliImpegno(page); });
    movements::form::OnLabelClick(p.Lkp[Centre], [this, page] { ScegliCdc(page); });
    movements::form::OnLabelClick(p.Lkp[Destination], [this, page] { ScegliDest(page); });
    connect(p.Del[Destination], &QToolButton::clicked, this, [this, page] { ClearDest(page); });
    // Emptying the id is enough for the chapter: ChapterChanged then clears its labels and
    // destination, and the cost centre too if no commitment is set. The interest amount is not
    // covered there and is reset here.
    connect(p.Del[Chapter], &QToolButton::clicked, this, [this, page] {
        Pg[page].EdtIdCap->SetText(QString());
        if (Pg[page].EdtImp)
            Pg[page].EdtImp->SetAmount(Amount());
    });
    connect(p.Del[Commitment], &QToolButton::clicked, this, [this, page] { Pg[page].EdtIdImp->SetText(QString()); });
    // The cost centre has no hidden id: the text of LblCdc is itself the code that Conferma sends,
    // so both labels are cleared directly.
    connect(p.Del[Centre], &QToolButton::clicked, this, [this, page] {
        Pg[page].LblCdc->clear();
        Pg[page].LblDesCdc->clear();
    });
    connect(p.EdtIdCap, &QLineEdit::textChanged, this, [this, page] { ChapterChanged(page); });
    connect(p.EdtIdImp, &QLineEdit::textChanged, this, [this, page] { CommitmentChanged(page); });
    connect(p.BtnCentriZorak, &QPushButton::clicked, this, [this] { CentriZorak(); });
}

// The tab titles belong to the tab widget and not to a captioned control, so they are set apart
// from RetranslateCaptions.
void TFrameQuoteMutuo::retranslateUi()
{
    RetranslateCaptions(this);
    PCCapImp->setTabText(0, tr("Quota Capitale"));
    PCCapImp->setTabText(1, tr("Quota Interessi"));
}

void TFrameQuoteMutuo::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

// Until this is called m_canModify is false and no command that changes a quota is enabled.
void TFrameQuoteMutuo::SetRegister(std::function<bool()> registerLocked, bool canModify)
{
    m_lock.SetRegister(std::move(registerLocked));
    m_canModify = canModify;
    Abilita();
}

void TFrameQuoteMutuo::Open()
{
    // The look-ups are opened before the row is loaded: ChapterChanged, CommitmentChanged and
    // CentreShown skip a closed query and would leave their labels blank.
    Pickers->Open();
    Pickers->OpenDestinations();
    if (!m_dm->MUMANDMUTUI->active())
        m_dm->MUMANDMUTUI->open();
    const bool zorak = !GetSchemaZorak().isEmpty();
    for (Page& p : Pg)
        p.BtnCentriZorak->setVisible(zorak);
    // Needed even though opening the quotas triggers a load through afterOpen: if the query was
    // already open, no signal came.
    CaricaRata();
}

// Gives back a lock still held and closes the pickers in the reverse order of Open. MUMANDMUTUI
// stays open.
void TFrameQuoteMutuo::Close()
{
    release();
    Pickers->CloseDestinations();
    Pickers->Close();
}

QString TFrameQuoteMutuo::position() const { return Field(m_dm->MUPIANIAMMORT, "POSIZIONE"); }
QString TFrameQuoteMutuo::number() const { return Field(m_dm->MUPIANIAMMORT, "NUMRATA"); }
QString TFrameQuoteMutuo::quotaField(const char* name) const { return Field(m_dm->MUMANDMUTUI, name); }

// The year of the instalment's due date, handed to the chapter and commitment pickers. The first
// ten characters are tried as an ISO date, so "2031-06-30T00:00:00" gives 2031; "30/06/2031" fails
// that and is read by the second format. A text in neither form gives 0.
int TFrameQuoteMutuo::year() const
{
    const QString due = Field(m_dm->MUPIANIAMMORT, "DTASCADRATA");
    const QDate d = QDate::fromString(due.left(10), Qt::ISODate);
    return d.isValid() ? d.year() : QDate::fromString(due, S("dd/MM/yyyy")).year();
}

// Filters the plan in its SQL and the quota rows on the client, so that both lists agree. An index
// other than 1 or 2 removes both filters. The conditions use the alias p, which the plan's query
// must give to its table.
void TFrameQuoteMutuo::FiltraPiano(int index)
{
    TCVOraQuery* plan = m_dm->MUPIANIAMMORT;
    // "Con Mandato": an interest assignment of the instalment with its order, or any assignment while
    // the capital quota has one; "Senza Mandato": no order on the capital quota and an instalment
    // without assignments or with one not ordered yet
    static const QString withOrder = S("EXISTS (SELECT 1 FROM MUMANDMUTUI m WHERE m.POSIZIONE = p.POSIZIONE AND m.NUMRATA = p.NUMRATA "
                                       "AND (p.IDMANDQUOTACAPIT IS NOT NULL OR m.IDMANDQUOTAINTER IS NOT NULL))");
    static const QString withoutOrder = S("p.IDMANDQUOTACAPIT IS NULL AND (NOT EXISTS (SELECT 1 FROM MUMANDMUTUI m WHERE m.POSIZIONE = p.POSIZIONE "
                                          "AND m.NUMRATA = p.NUMRATA) OR EXISTS (SELECT 1 FROM MUMANDMUTUI m WHERE m.POSIZIONE = p.POSIZIONE "
                                          "AND m.NUMRATA = p.NUMRATA AND m.IDMANDQUOTAINTER IS NULL))");
    // The plan is closed while its SQL condition changes and reopened only if it was open, so
    // choosing a filter beforehand loads nothing.
    const bool wasActive = plan->active();
    plan->close();
    plan->setFilterSql(index == 1 ? withOrder : index == 2 ? withoutOrder : QString());
    TCVOraQuery* quotas = m_dm->MUMANDMUTUI;
    // Take an instalment with no capital order and two interest assignments, one of them ordered.
    // It passes both plan conditions; index 1 then leaves its ordered assignment in the grid and
    // index 2 the other one.
    quotas->setFilter(index == 1 ? S("NUMMAND IS NOT NULL") : index == 2 ? S("NUMMAND IS NULL") : QString());
    quotas->setFiltered(index == 1 || index == 2);
    if (wasActive)
        plan->open();
}

// Without m_loading, setCurrentIndex would call this method again through currentChanged, and
// locate would load the row through afterScroll. The flag is lowered before fill(), which raises
// and lowers it itself.
void TFrameQuoteMutuo::MostraPagina(int page)
{
    m_loading = true;
    PCCapImp->setCurrentIndex(page);
    TCVOraQuery* q = m_dm->MUMANDMUTUI;
    if (q->active() && !q->isEmpty() && m_mode == ModeRicerca)
        q->locate(S("TIPO"), page == 0 ? S("Capitale") : S("Interesse"));
    m_loading = false;
    // The page asked for is kept even if the instalment has no quota of that kind; following the
    // row would jump back to the other page.
    fill(false);
}

void TFrameQuoteMutuo::CaricaRata() { fill(true); }

// m_loading is a plain flag and not a counter: it is false when this returns, so a caller that
// still needs quiet must raise it again.
void TFrameQuoteMutuo::fill(bool followRow)
{
    TCVOraQuery* q = m_dm->MUMANDMUTUI;
    m_loading = true;
    const bool rows = q->active() && !q->isEmpty();
    // Whatever is not "Interesse" counts as capital, also when there is no row; the test of `rows`
    // covers that case.
    const int kind = quotaField("TIPO") == QLatin1String("Interesse") ? 1 : 0;
    if (rows && followRow)
        PCCapImp->setCurrentIndex(kind);
    const int page = PCCapImp->currentIndex();
    // Clearing first also makes each id set below a real change: QLineEdit emits textChanged only
    // for a different text, and that signal fills the labels.
    Pulisci();
    // With an interest row current and the capital page chosen, kind is 1 and page is 0: the page
    // stays blank, and Abilita offers no Modifica.
    if (rows && kind == page) {
        Page& p = Pg[page];
        const bool cap = page == 0;
        p.EdtIdCap->SetText(quotaField(cap ? "IDCAPQUOTACAPIT" : "IDCAPQUOTAINTER"));
        p.EdtIdMand->SetText(quotaField(cap ? "IDMANDQUOTACAPIT" : "IDMANDQUOTAINTER"));
        p.EdtIdImp->SetText(quotaField(cap ? "IDIMPQUOTACAPIT" : "IDIMPQUOTAINTER"));
        p.LblCdc->setText(quotaField(cap ? "CODCDCQUOTACAPIT" : "CODCDCQUOTAINTER"));
        CentreShown(page);
        p.IdDestUso = quotaField(cap ? "IDDESTUSOQUCAPIT" : "IDDESTUSOQUINTER");
        ShowDest(page);
        if (p.EdtImp)
            p.EdtImp->SetAmount(q->findField(S("IMPCAPQUOTAINTER"))->asAmount());
    }
    m_loading = false;
    Abilita();
}

// Empties both pages. Callers raise m_loading first, or each emptied id would run Abilita on a
// half-cleared page.
void TFrameQuoteMutuo::Pulisci()
{
    for (Page& p : Pg) {
        for (controls::TCVEdit* e : {p.EdtIdCap, p.EdtIdImp, p.EdtIdMand})
            e->SetText(QString());
        p.LblCdc->clear();
        p.LblDesCdc->clear();
        if (p.EdtImp)
            p.EdtImp->SetAmount(Amount());
    }
    ClearDest(0);
    ClearDest(1);
}

void TFrameQuoteMutuo::ClearDest(int page)
{
    Page& p = Pg[page];
    p.IdDestUso.clear();
    p.IdDest.clear();
    p.LDesDestUso->clear();
}

// The quota row supplies IdDestUso only; the look-up is handed IdDest as well, so that the picker
// can later start from both.
void TFrameQuoteMutuo::ShowDest(int page)
{
    Page& p = Pg[page];
    p.LDesDestUso->setText(Pickers->DestinationText(p.IdDestUso, &p.IdDest));
}

// Runs at each change of the chapter id, by picker, delete button or fill(). An id that is not
// found leaves the labels blank but stays in the field, and would still be sent by Conferma.
void TFrameQuoteMutuo::ChapterChanged(int page)
{
    Page& p = Pg[page];
    for (QLabel* l : {p.LEser, p.LUeb, p.LCdr, p.LCapArt, p.LDesCap})
        l->clear();
    const QString id = p.EdtIdCap->GetText().trimmed();
    if (!id.isEmpty() && CfCapitoliPeg->active() && CfCapitoliPeg->locate(S("IDCAPITOLO"), id.toLongLong())) {
        p.LEser->setText(Field(CfCapitoliPeg, "ESER"));
        p.LUeb->setText(Field(CfCapitoliPeg, "UEB"));
        p.LCdr->setText(Field(CfCapitoliPeg, "NUMCDR"));
        p.LCapArt->setText(Field(CfCapitoliPeg, "CAP") + S("/") + Field(CfCapitoliPeg, "ART"));
        p.LDesCap->setText(table::ShownText(CfCapitoliPeg->findField(S("DESANAGRCAP"))));
    }
    // an emptied chapter takes its destination with it, and with no commitment its cost centre
    if (!m_loading && id.isEmpty())
        ClearDest(page);
    if (!m_loading && id.isEmpty() && p.EdtIdImp->GetText().trimmed().isEmpty()) {
        p.LblCdc->clear();
        p.LblDesCdc->clear();
    }
    if (!m_loading)
        Abilita();
}

void TFrameQuoteMutuo::CommitmentChanged(int page)
{
    Page& p = Pg[page];
    for (QLabel* l : {p.LEserImp, p.LNumImp, p.LDtaImp})
        l->clear();
    const QString id = p.EdtIdImp->GetText().trimmed();
    if (!id.isEmpty() && CFImpegni->active() && CFImpegni->locate(S("IDIMP"), id.toLongLong())) {
        p.LEserImp->setText(Field(CFImpegni, "ESER"));
        p.LNumImp->setText(Field(CFImpegni, "NUMIMP"));
        p.LDtaImp->setText(CFImpegni->findField(S("DTAIMP"))->asDate().toString(S("dd/MM/yyyy")));
    }
    if (!m_loading)
        Abilita();
}

// The code is read from the label itself. One that CFCdc does not know stays visible without a
// description.
void TFrameQuoteMutuo::CentreShown(int page)
{
    Page& p = Pg[page];
    const QString code = p.LblCdc->text().trimmed();
    p.LblDesCdc->clear();
    if (!code.isEmpty() && CFCdc->active() && CFCdc->locate(S("CODCDC"), code))
        p.LblDesCdc->setText(table::ShownText(CFCdc->findField(S("DESCDC"))));
}

// The picker writes into the field named here. Like the other choices, this tests its label first,
// so a click on a disabled line does nothing.
void TFrameQuoteMutuo::ScegliCapitolo(int page)
{
    // a new chapter leaves no commitment nor destination of another
    if (Pg[page].Lkp[Chapter]->isEnabled() && Pickers->ScegliCapitolo(this, year(), Pg[page].EdtIdCap->objectName())) {
        Pg[page].EdtIdImp->SetText(QString());
        ClearDest(page);
        Abilita();
    }
}

void TFrameQuoteMutuo::ScegliImpegno(int page)
{
    if (!Pg[page].Lkp[Commitment]->isEnabled())
        return;
    // Fills the labels even when the same commitment is chosen again, for which textChanged would
    // not fire.
    if (Pickers->ScegliImpegno(this, year(), Pg[page].EdtIdImp->objectName(), Pg[page].EdtIdCap->objectName()))
        CommitmentChanged(page);
    // the commitment's own destination is the commitment's business
    ClearDest(page);
    Abilita();
}

void TFrameQuoteMutuo::ScegliDest(int page)
{
    Page& p = Pg[page];
    if (!p.Lkp[Destination]->isEnabled())
        return;
    QString text;
    // IdDestUso and IdDest are passed for the picker to work on; the label changes only when it
    // reports a choice.
    if (Pickers->ScegliDestinazione(p.EdtIdCap->GetText(), p.IdDestUso, p.IdDest, text))
        p.LDesDestUso->setText(text);
}

void TFrameQuoteMutuo::ScegliCdc(int page)
{
    Page& p = Pg[page];
    if (p.Lkp[Centre]->isEnabled())
        Pickers->ScegliCdc(this, p.EdtIdCap->GetText(), p.LblCdc->objectName(), p.LblDesCdc->objectName());
}

// Recomputes the whole enabling from the present state, so it must run after any change of mode,
// row or id. For an unordered interest quota being edited with a commitment set, chapter,
// commitment, cost centre and amount are open and the destination is closed.
void TFrameQuoteMutuo::Abilita()
{
    const bool editing = m_mode == ModeInserimento || m_mode == ModeModifica;
    const int active = PCCapImp->currentIndex();
    for (int page = 0; page < 2; ++page) {
        Page& p = Pg[page];
        const bool mine = editing && page == active;
        // a quota paid by its order keeps its chapter, commitment and cost centre
        const bool free = p.EdtIdMand->GetText().trimmed().isEmpty();
        const bool chapterSet = !p.EdtIdCap->GetText().trimmed().isEmpty();
        const bool commitmentSet = !p.EdtIdImp->GetText().trimmed().isEmpty();
        p.Lkp[Chapter]->setEnabled(mine && free);
        p.Lkp[Commitment]->setEnabled(mine && free);
        p.Lkp[Centre]->setEnabled(mine && free && (chapterSet || commitmentSet));
        // a destination of the chapter's own, when it has any; a commitment brings its own
        p.Lkp[Destination]->setEnabled(mine && free && chapterSet && !commitmentSet && Pickers->HasDestinations(p.EdtIdCap->GetText()));
        for (int line = 0; line < LineCount; ++line)
            p.Del[line]->setEnabled(p.Lkp[line]->isEnabled());
        // The amount does not depend on `free`: an interest quota with an order can still have its
        // amount edited.
        if (p.EdtImp)
            p.EdtImp->setEnabled(mine);
        p.BtnCentriZorak->setEnabled(!editing && m_canModify && page == active && !m_dm->MUMANDMUTUI->isEmpty());
    }
    const bool plan = m_dm->MUPIANIAMMORT->active() && !m_dm->MUPIANIAMMORT->isEmpty();
    // True only if the current row is of the kind the active page shows, so Modifica cannot act on
    // a row of the other kind.
    const bool row = m_dm->MUMANDMUTUI->active() && !m_dm->MUMANDMUTUI->isEmpty() &&
        (quotaField("TIPO") == QLatin1String("Interesse")) == (active == 1);
    // the capital quota has one assignment: a new one only while the instalment has none
    const bool capitalFree = Field(m_dm->MUPIANIAMMORT, "IDCAPQUOTACAPIT").isEmpty();
    BtnInserimento->setEnabled(!editing && m_canModify && plan && (active == 1 || capitalFree));
    BtnModifica->setEnabled(!editing && m_canModify && row);
    // Deleting is offered only from within MODIFICA, when the lock has already been taken.
    BtnCancella->setEnabled(m_mode == ModeModifica && m_canModify && row);
    BtnAnnulla->setEnabled(editing);
    BtnConferma->setEnabled(editing);
    // Turning the page refills it from the row, which would discard the typed values.
    PCCapImp->tabBar()->setEnabled(!editing);
    emit enablingChanged();
}

// Edits end here: the return to RICERCA releases the lock. The mode is stored before Abilita reads
// it, and modeChanged comes last so that listeners find mode and buttons already settled.
void TFrameQuoteMutuo::ImpostaModo(const QString& mode)
{
    m_mode = mode;
    if (m_mode == ModeRicerca)
        release();
    Abilita();
    emit modeChanged(m_mode);
}

// Cancella asks again while Modifica's lock is held, so Take has to succeed for a lock already in
// hand.
bool TFrameQuoteMutuo::lock() { return m_lock.Take(); }

void TFrameQuoteMutuo::release() { m_lock.Release(); }

bool TFrameQuoteMutuo::Inserimento()
{
    // The lock is taken before anything is cleared, so a refusal leaves the shown quota as it was.
    // The enabled button also guarantees a current instalment for the amount read below.
    if (!BtnInserimento->isEnabled() || !lock())
        return false;
    const int page = PCCapImp->currentIndex();
    m_loading = true;
    Pulisci();
    m_loading = false;
    // A new interest assignment is proposed with the instalment's full interest amount, which the
    // user may lower for a partial one.
    if (page == 1)
        Pg[1].EdtImp->SetAmount(m_dm->MUPIANIAMMORT->findField(S("IMPQUOTAINTER"))->asAmount());
    ImpostaModo(ModeInserimento);
    return true;
}

bool TFrameQuoteMutuo::Modifica()
{
    if (!BtnModifica->isEnabled() || !lock())
        return false;
    ImpostaModo(ModeModifica);
    return true;
}

// Typed values are not restored one by one: the current row is simply loaded again over them.
void TFrameQuoteMutuo::Annulla()
{
    ImpostaModo(ModeRicerca);
    CaricaRata();
}

bool TFrameQuoteMutuo::Conferma()
{
    if (!BtnConferma->isEnabled())
        return false;
    const int page = PCCapImp->currentIndex();
    const Page& p = Pg[page];
    const bool insert = m_mode == ModeInserimento;
    // The order is the stored functions' parameter order. Capital sends these seven and the
    // session code, eight in all; interest adds the amount and an id, which makes ten.
    QStringList args{position(), number(), p.EdtIdCap->GetText().trimmed(), p.EdtIdImp->GetText().trimmed(), p.LblCdc->text().trimmed(),
                     p.IdDestUso.trimmed(), p.EdtIdMand->GetText().trimmed()};
    QString function;
    if (page == 0) {
        function = insert ? S("fnMUPianiAmmortQCIns") : S("fnMUPianiAmmortQCUpd");
        args << GetSessionCode();
    } else {
        args << p.EdtImp->GetAmount().toWireText() << GetSessionCode();
        // An insert ends with a "?" that the call replaces with the new IDMANDMUTUO; an update
        // puts the existing id in front instead.
        if (insert)
            args << S("?");
        else
            args.prepend(quotaField("IDMANDMUTUO"));
        function = insert ? S("fnMUMandMutuiQIIns") : S("fnMUMandMutuiQIUpd");
    }
    if (!CallStoredFunction(LoansProc(), kPackage, function, args))
        return false; // the typed assignment and the mode stay
    // The interest assignment's id, new or existing, is kept to find its row again after the
    // refresh. Capital needs none, being found by TIPO.
    const QString kept = page == 1 ? (insert ? args.last() : args.first()) : QString();
    ImpostaModo(ModeRicerca);
    refresh();
    // refresh() has lowered the flag, so it is raised again: the locate must not load the row by
    // itself, as CaricaRata does so once below.
    m_loading = true;
    if (page == 1)
        m_dm->MUMANDMUTUI->locate(S("IDMANDMUTUO"), kept.toLongLong());
    else
        m_dm->MUMANDMUTUI->locate(S("TIPO"), S("Capitale"));
    m_loading = false;
    CaricaRata();
    return true;
}

bool TFrameQuoteMutuo::Cancella()
{
    if (!BtnCancella->isEnabled())
        return false;
    // The question comes before the lock and the stored call; any answer but yes leaves the mode
    // and the page untouched.
    if (ShowMsgDlg(window()->windowTitle(), tr("Confermi la cancellazione ?"), IconDel, BtnSi | BtnNo) != ResultYes)
        return false;
    if (!lock())
        return false;
    const bool capital = PCCapImp->currentIndex() == 0;
    // The capital assignment is identified by position and instalment number, an interest one by
    // its own IDMANDMUTUO together with the position.
    QStringList args = capital ? QStringList{position(), number(), GetSessionCode()}
                               : QStringList{quotaField("IDMANDMUTUO"), position(), GetSessionCode()};
    if (!CallStoredFunction(LoansProc(), kPackage, capital ? S("fnMUPianiAmmortQCDel") : S("fnMUMandMutuiQIDel"), args))
        return false; // the assignment stays in hand
    ImpostaModo(ModeRicerca);
    refresh();
    CaricaRata();
    return true;
}

void TFrameQuoteMutuo::CentriZorak()
{
    const int page = PCCapImp->currentIndex();
    if (!Pg[page].BtnCentriZorak->isEnabled() || !lock())
        return; // a refused lock opens no dialog
    // MODIFICA is set only while the dialog runs, so the commands and tabs are blocked meanwhile;
    // the return to RICERCA releases the lock.
    ImpostaModo(ModeModifica);
    if (page == 0)
        economic::TFormDlgDettCdC::ShowForm(false, position(), number(), 6);
    else
        economic::TFormDlgDettCdC::ShowForm(false, quotaField("IDMANDMUTUO"), QString(), 5);
    ImpostaModo(ModeRicerca);
}

// Both queries are reread because the capital assignment shows in both: Abilita reads
// IDCAPQUOTACAPIT from the plan to decide whether a new one may be added. The plan goes first, as
// the quota rows follow its instalment. Callers load the page afterwards.
void TFrameQuoteMutuo::refresh()
{
    m_loading = true;
    table::RefreshKeepingPosition(m_dm->MUPIANIAMMORT);
    table::RefreshKeepingPosition(m_dm->MUMANDMUTUI);
    m_loading = false;
}

} // namespace corvan::loans
