/*
 * Moves an accounting movement to another budget chapter through a modal dialog, on the revenue
 * side ("E") or the expense side ("S"). Setup must run before the dialog is used: it fixes the
 * side, picks the matching panels and SQL, and opens the queries that done later closes. From then
 * on the chapter id held by the embedded frame drives everything: a change of it reopens the
 * destination queries, resets the management code and refills the figures from stored functions.
 * Widgets that mirror each other share the m_syncing flag, so that an update made by one handler
 * does not set off another. Confirming hands the choices to a stored function, and the dialog
 * closes as accepted when that call succeeds.
 */
#include "movements/FrmDlgCambioCap.h"

#include "budget/structure/FramCapArt.h"
#include "values/Amount.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVLabel.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/FormTable.h"
#include "movements/DMGestGenerale.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolBox>
#include <QVBoxLayout>

namespace corvan::movements {

using controls::TCVCurrencyEdit;
using controls::TCVLabel;

namespace {

// Empty by default, in which case ShowForm runs the ordinary modal loop.
TFormDlgCambioCap::Driver g_driver;

QString L(const char* s) { return QString::fromUtf8(s); }


// Serves for captions as well as values. The object name matters: retranslateUi finds each caption
// by it, so a label renamed here loses its text there.
TCVLabel* valueLabel(const QString& name)
{
    auto* l = new TCVLabel;
    l->setObjectName(name);
    return l;
}

TCVCurrencyEdit* amountField(const QString& name)
{
    auto* e = new TCVCurrencyEdit;
    e->setObjectName(name);
    e->SetShowAsLabel(true);
    e->setReadOnly(true);
    return e;
}

// Shows a figure received as text. Blank text counts as "0", and zero display is switched on
// first, because emptyOverview and destinationTotals leave the field set to hide zeros. Text that
// does not parse leaves the amount untouched.
void showAmount(TCVCurrencyEdit* e, const QString& wire)
{
    e->SetZeroEmpty(false);
    if (const std::optional<Amount> a = Amount::parse(wire.trimmed().isEmpty() ? L("0") : wire))
        e->SetAmount(*a);
}

} // namespace

// Builds the widgets of both sides at once, since the side is not known until Setup, which then
// shows the ones that apply. Without a main data module the queries and the chapter frame are
// created with a null session.
TFormDlgCambioCap::TFormDlgCambioCap(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(L("FormDlgCambioCap"));
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left, 3);

    FramCapArt = new budget::TFramCapArt(dm ? dm->Session() : nullptr, dm ? dm->Proc() : nullptr);
    FramCapArt->setObjectName(L("FramCapArt"));
    left->addWidget(FramCapArt);

    auto* code = new QFormLayout;
    EdtCodGestImp = new controls::TCVEdit;
    EdtCodGestImp->setObjectName(L("EdtCodGestImp"));
    EdtCodGestImp->setMaxLength(4);
    EdtDesCodGestImp = new controls::TCVDBLookupCombo;
    EdtDesCodGestImp->setObjectName(L("EdtDesCodGestImp"));
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(EdtCodGestImp, 1);
    codeRow->addWidget(EdtDesCodGestImp, 4);
    code->addRow(valueLabel(L("LblCodGest")), codeRow);
    left->addLayout(code);

    // The destination panels; a chapter without destinations of use leaves them disabled.
    PImpDest = new QWidget;
    PImpDest->setObjectName(L("PImpDest"));
    auto* impDest = new QFormLayout(PImpDest);
    EdtImpDest = new TCVCurrencyEdit;
    EdtImpDest->setObjectName(L("EdtImpDest"));
    EdtImpDest->SetZeroEmpty(true);
    impDest->addRow(valueLabel(L("LblImpDest")), EdtImpDest);
    PDest = new QWidget;
    PDest->setObjectName(L("PDest"));
    auto* dest = new QFormLayout(PDest);
    EdtDest = new controls::TCVDBLookupCombo;
    EdtDest->setObjectName(L("EdtDest"));
    dest->addRow(valueLabel(L("LblDest")), EdtDest);
    EdtCapArtDest = new controls::TCVDBLookupCombo;
    EdtCapArtDest->setObjectName(L("EdtCapArtDest"));
    BtnDel = new QPushButton;
    BtnDel->setObjectName(L("BtnDel"));
    auto* capArt = new QHBoxLayout;
    capArt->addWidget(EdtCapArtDest, 1);
    capArt->addWidget(BtnDel);
    dest->addRow(valueLabel(L("LblCapArtDest")), capArt);
    LDesCapArtDest = valueLabel(L("LDesCapArtDest"));
    LDesCapArtDest->setWordWrap(true);
    dest->addRow(LDesCapArtDest);
    left->addWidget(PImpDest);
    left->addWidget(PDest);

    auto* buttons = new QHBoxLayout;
    BtnConfSpeseCalc = new QPushButton;
    BtnConfSpeseCalc->setObjectName(L("BtnConfSpeseCalc"));
    BtnAnnSpeseCalc = new QPushButton;
    BtnAnnSpeseCalc->setObjectName(L("BtnAnnSpeseCalc"));
    buttons->addStretch();
    buttons->addWidget(BtnConfSpeseCalc);
    buttons->addWidget(BtnAnnSpeseCalc);
    left->addLayout(buttons);

    PCCastelletto = new QStackedWidget;
    PCCastelletto->setObjectName(L("PCCastelletto"));
    // The order of the two pages is fixed: Setup selects index 0 for revenue and 1 for expense.
    CastellettoE = buildOverview(L("E"), true);
    CastellettoS = buildOverview(L("S"), false);
    PCCastelletto->addWidget(CastellettoE.bar);
    PCCastelletto->addWidget(CastellettoS.bar);
    top->addWidget(PCCastelletto, 2);

    CFCodGestCap = new TCVOraQuery(dm ? dm->Session() : nullptr, QString(), this);
    CFCodGestCap->setObjectName(L("CFCodGestCap"));
    DSCodGestCap = new TDataSource(CFCodGestCap, this);
    EdtDesCodGestImp->SetLookupTable(DSCodGestCap);
    EdtDesCodGestImp->SetLookupField(L("CODGEST"));
    // Each entry gives field, column width and title, separated by tabs.
    EdtDesCodGestImp->SetSelected({ L("DESGEST\t30\t Descrizione"), L("DTAINIZIO\t10\tData Inizio"), L("DTAFINE\t10\tData Fine") });

    // the destinations of use of the chosen chapter, each query given the chapter by hand
    const auto query = [this, dm](const char* name, const QStringList& languages) {
        auto* q = new TCVOraQuery(dm ? dm->Session() : nullptr, QString(), this);
        q->setObjectName(L(name));
        q->setLanguageFields(languages);
        return q;
    };
    // Gets its SQL in Setup, because the column to match (IDCAPITOLOE or IDCAPITOLOS) depends on
    // the side. The two queries below serve the expense side alone, so their text can be set here.
    VwFrmCfDestUso = query("VwFrmCfDestUso", { L("DESDEST"), L("DESANAGRCAPE"), L("DESANAGRCAPS") });
    VwFrmCfDestUsoDest = query("VwFrmCfDestUsoDest", { L("DESDEST") });
    // The parameter is called IDCAPITOLO, unlike the column, because the reopen helper in
    // FramCapArtIdCapitoloChange sets that name on this query and on VwFrmCfDestUso alike.
    VwFrmCfDestUsoDest->setSql(L("SELECT DISTINCT IDDEST, DESDEST, IDCAPITOLOS FROM VWFRMCFDESTUSO WHERE IDCAPITOLOS = :IDCAPITOLO"));
    DSDestUsoDest = new TDataSource(VwFrmCfDestUsoDest, this);
    VwFrmCfDestUsoCap = query("VwFrmCfDestUsoCap", { L("DESDEST"), L("DESANAGRCAPE"), L("DESANAGRCAPS") });
    VwFrmCfDestUsoCap->setSql(L("SELECT * FROM VWFRMCFDESTUSO WHERE IDCAPITOLOS = :IDCAPITOLOS AND IDDEST = :IDDEST"));
    // CAPARTS and CAPARTE are calculated fields, declared here next to their callback; CAPARTE is
    // the column the chapter/article drop-down displays.
    VwFrmCfDestUsoCap->addCalcField(L("CAPARTS"), FieldType::Text, 40);
    VwFrmCfDestUsoCap->addCalcField(L("CAPARTE"), FieldType::Text, 40);
    VwFrmCfDestUsoCap->setOnCalcFields(&TDMGestGenerale::VwFrmCfDestUsoCapCalcFields);
    DSDestUsoCap = new TDataSource(VwFrmCfDestUsoCap, this);
    EdtDest->SetLookupTable(DSDestUsoDest);
    EdtDest->SetLookupField(L("IDDEST"));
    EdtCapArtDest->SetLookupTable(DSDestUsoCap);
    EdtCapArtDest->SetLookupField(L("IDDESTUSO"));

    // textChanged also fires when code sets the text, not just when the user types, so these
    // handlers run during programmatic updates too. That is why most of them test m_syncing.
    connect(FramCapArt->IdCapitolo, &QLineEdit::textChanged, this, [this] { FramCapArtIdCapitoloChange(); });
    connect(EdtDest, &controls::TCVDBLookupCombo::OnChange, this, [this] { EdtDestChange(); });
    connect(EdtCapArtDest, &controls::TCVDBLookupCombo::OnChange, this, [this] { EdtCapArtDestChange(); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { BtnDelClick(); });
    connect(EdtCodGestImp, &QLineEdit::textChanged, this, [this] { EdtCodGestImpChange(); });
    connect(EdtDesCodGestImp, &controls::TCVDBLookupCombo::OnChange, this, [this] { EdtDesCodGestImpChange(); });
    connect(BtnConfSpeseCalc, &QPushButton::clicked, this, [this] { BtnConfSpeseCalcClick(); });
    connect(BtnAnnSpeseCalc, &QPushButton::clicked, this, [this] { BtnAnnSpeseCalcClick(); });

    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TFormDlgCambioCap::~TFormDlgCambioCap() = default;

// Builds the tool box of figures for one side and returns pointers to its fields. The suffix keeps
// the object names of the two sides apart. The expense side has two extras: the intervention row
// and the page of totals by destination of use.
TFormDlgCambioCap::Overview TFormDlgCambioCap::buildOverview(const QString& suffix, bool rev)
{
    Overview o;
    o.bar = new QToolBox;
    o.bar->setObjectName(L("Castelletto") + suffix);
    const auto name = [&](const char* n) { return L(n) + suffix; };

    o.bilancio = new QWidget;
    o.bilancio->setObjectName(name("TSBilancio"));
    auto* f = new QFormLayout(o.bilancio);
    // The caption of a value takes the value's name plus "Cap": "LUEB" with suffix "E" gives the
    // value LUEBE and the caption LUEBECap. retranslateUi composes the same names.
    for (auto [target, n] : { std::pair { &o.ueb, "LUEB" }, { &o.tit, "LTIT" }, { &o.level2, "LFnz" }, { &o.level3, "LSer" } }) {
        *target = valueLabel(name(n));
        f->addRow(valueLabel(name(n) + L("Cap")), *target);
    }
    if (!rev) {
        o.intervention = valueLabel(name("LInt"));
        f->addRow(valueLabel(name("LIntCap")), o.intervention);
    }
    o.item = valueLabel(name("LVE"));
    f->addRow(valueLabel(name("LVECap")), o.item);

    o.bilancio118 = new QWidget;
    o.bilancio118->setObjectName(name("TSBilancio118"));
    f = new QFormLayout(o.bilancio118);
    // These counts must agree with two other places: the caption lists in retranslateUi, which
    // have 7 and 9 entries, and the result of the 118 function in fillOverview, where the cash
    // figure is read from the position right after the last of these labels.
    const int harmonised = rev ? 7 : 9;
    for (int i = 0; i < harmonised; ++i) {
        // Here the number comes last, so the first revenue pair is L118_E0 and L118Cap_E0, not a
        // name ending in "Cap".
        o.harmonised << valueLabel(name("L118_") + QString::number(i));
        f->addRow(valueLabel(name("L118Cap_") + QString::number(i)), o.harmonised.last());
    }

    o.totali = new QWidget;
    o.totali->setObjectName(name("TSTotali"));
    f = new QFormLayout(o.totali);
    o.heading = valueLabel(name("LblDesCap"));
    o.heading->setWordWrap(true);
    f->addRow(o.heading);
    o.year = valueLabel(name("LEser"));
    f->addRow(valueLabel(name("LEserCap")), o.year);
    for (auto [target, n] : { std::pair { &o.stanziato, "EdtStanziato" }, { &o.aumenti, "EdtVarAum" }, { &o.diminuzioni, "EdtVarDim" },
             { &o.attuale, "EdtStanzAtt" }, { &o.cassa, "EdtAssestCassa" }, { &o.totale, "EdtTot" }, { &o.disponibile, "EdtDis" } }) {
        *target = amountField(name(n));
        f->addRow(valueLabel(name(n) + L("Cap")), *target);
    }
    // Page positions count: retranslateUi titles them by index, 0 to 2 on both sides and 3 for the
    // destination page of the expense side.
    o.bar->addItem(o.bilancio, QString());
    o.bar->addItem(o.bilancio118, QString());
    o.bar->addItem(o.totali, QString());
    if (!rev) {
        o.destinazioni = new QWidget;
        o.destinazioni->setObjectName(name("TSDest"));
        f = new QFormLayout(o.destinazioni);
        // The order is that of the values returned by fnCFImpegniTotVinc, which destinationTotals
        // copies in by position.
        for (const char* n : { "LTotCapVinc", "LTotAccVinc", "LTotRevVinc", "LTotImpVinc", "LTotManVinc" }) {
            o.tied << amountField(name(n));
            f->addRow(valueLabel(name(n) + L("Cap")), o.tied.last());
        }
        o.bar->addItem(o.destinazioni, QString());
    }
    return o;
}

// Sets every text that depends on the language, looking captions up by object name. A name that is
// not found is skipped, which lets the loop over the two sides ask for the intervention caption on
// revenue, where none was built.
void TFormDlgCambioCap::retranslateUi()
{
    // The constructor calls this before any side is set; the title then waits for the call made by
    // Setup.
    if (!m_side.isEmpty())
        setWindowTitle(revenue() ? tr("Gestione cambio capitolo associato all'Accertamento")
                                 : tr("Gestione cambio capitolo associato all'impegno"));
    BtnConfSpeseCalc->setText(tr("Conferma"));
    BtnAnnSpeseCalc->setText(tr("Annulla"));
    const auto caption = [this](const QString& name, const QString& text) {
        if (auto* l = findChild<TCVLabel*>(name))
            l->setText(text);
    };
    caption(L("LblCodGest"), tr("Codice gestionale"));
    caption(L("LblImpDest"), tr("Importo destinato"));
    caption(L("LblDest"), tr("Destinazione"));
    caption(L("LblCapArtDest"), tr("Cap./Art. di entrata"));
    BtnDel->setToolTip(tr("Cancella destinazione"));
    BtnDel->setText(tr("Cancella"));
    EdtDest->SetSelected({ L("DESDEST\t40\t") + tr("Destinazione") });
    EdtCapArtDest->SetSelected({ L("CAPARTE\t20\t") + tr("Cap./Art."), L("UEBS\t10\t") + tr("UEB") });
    if (CastellettoS.destinazioni) {
        CastellettoS.bar->setItemText(3, tr("Totali su destinazioni d'uso"));
        const QStringList tied { tr("Totale destinato su capitolo"), tr("Totale dest. su accertamenti"), tr("Totale destinato su reversali"),
            tr("Totale destinato su impegni"), tr("Totale destinato su mandati") };
        const char* names[] = { "LTotCapVinc", "LTotAccVinc", "LTotRevVinc", "LTotImpVinc", "LTotManVinc" };
        for (int i = 0; i < tied.size(); ++i)
            caption(L(names[i]) + L("SCap"), tied.at(i));
    }
    for (const auto& [o, suffix, rev] : { std::tuple { &CastellettoE, L("E"), true }, { &CastellettoS, L("S"), false } }) {
        o->bar->setItemText(0, tr("Dati di Bilancio"));
        o->bar->setItemText(1, tr("Dati di Bilancio D.lgs 118"));
        o->bar->setItemText(2, tr("Totali sul Capitolo di P.E.G."));
        caption(L("LUEB") + suffix + L("Cap"), tr("UEB"));
        caption(L("LTIT") + suffix + L("Cap"), tr("Titolo"));
        caption(L("LFnz") + suffix + L("Cap"), rev ? tr("Categoria") : tr("Funzione"));
        caption(L("LSer") + suffix + L("Cap"), rev ? tr("Risorsa") : tr("Servizio"));
        caption(L("LInt") + suffix + L("Cap"), tr("Intervento"));
        caption(L("LVE") + suffix + L("Cap"), tr("Voce Econ."));
        // The empty strings at the end fill up the list to the number of labels built, so those
        // rows carry no caption.
        const QStringList harmonised = rev
            ? QStringList { tr("UEB 118"), tr("Titolo"), tr("Tipologia"), tr("Categoria"), tr("Piano finanziario"), QString(), QString() }
            : QStringList { tr("UEB 118"), tr("Missione"), tr("Programma"), tr("Titolo"), tr("Macroaggregato"), tr("Piano finanziario"),
                  QString(), QString(), QString() };
        for (int i = 0; i < harmonised.size(); ++i)
            caption(L("L118Cap_") + suffix + QString::number(i), harmonised.at(i));
        caption(L("LEser") + suffix + L("Cap"), tr("Esercizio"));
        caption(L("EdtStanziato") + suffix + L("Cap"), tr("Stanziato"));
        caption(L("EdtVarAum") + suffix + L("Cap"), tr("Var. Aumento"));
        caption(L("EdtVarDim") + suffix + L("Cap"), tr("Var. Diminuzione"));
        caption(L("EdtStanzAtt") + suffix + L("Cap"), tr("Stanz. Attuale"));
        caption(L("EdtAssestCassa") + suffix + L("Cap"), tr("Assestato di Cassa"));
        caption(L("EdtTot") + suffix + L("Cap"), rev ? tr("Tot. già accertato") : tr("Tot. già impegnato"));
        caption(L("EdtDis") + suffix + L("Cap"), rev ? tr("Disp. da accertare") : tr("Disp. ad impegnare"));
    }
}

void TFormDlgCambioCap::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Returns the driver that was in place so that a caller can put it back afterwards; passing an
// empty one restores the modal loop.
TFormDlgCambioCap::Driver TFormDlgCambioCap::SetDriver(Driver driver)
{
    Driver previous = std::move(g_driver);
    g_driver = std::move(driver);
    return previous;
}

// Prepares the dialog for one movement and must be called before it is shown. The side is stored
// first because revenue(), the texts, the SQL and the visible panels all follow from it.
void TFormDlgCambioCap::Setup(const QString& IdMov, const QString& Mode, const QString& Year, const QString& Side)
{
    m_id = IdMov.trimmed();
    m_mode = Mode;
    m_year = Year.trimmed();
    // Anything other than exactly "E" is treated as expense.
    m_side = Side == QLatin1String("E") ? Side : QStringLiteral("S");
    retranslateUi();
    // The management codes are closed and their SQL emptied before the frame is initialised for
    // the new side; the side's own select and the link to the frame's chapters are put in place
    // afterwards, just before opening.
    CFCodGestCap->close();
    CFCodGestCap->setSql(QString());
    PImpDest->setVisible(revenue());
    PDest->setVisible(!revenue());
    PCCastelletto->setCurrentIndex(revenue() ? 0 : 1);
    FramCapArt->Inizializza(m_side, m_year);
    CFCodGestCap->setSql(revenue() ? L("Select * from VwFrmCfCodGestE Where CODTIT =:CodTit and CODcat =:Codcat and CODVOCEESTESO =:CodVoce")
                                   : L("Select * from VwFrmCfCodGestS Where CODTIT =:CodTit and CODint =:Codint and CODVOCEESTESO =:CodVoce"));
    VwFrmCfDestUso->setSql(revenue() ? L("SELECT * FROM VWFRMCFDESTUSO WHERE IDCAPITOLOE = :IDCAPITOLO")
                                     : L("SELECT * FROM VWFRMCFDESTUSO WHERE IDCAPITOLOS = :IDCAPITOLO"));
    // The parameters of the select come from the chapter list through this master link; nothing
    // here sets them by hand, unlike those of the destination queries.
    CFCodGestCap->setMasterSource(FramCapArt->GetDSCapitoliPeg());
    CFCodGestCap->setLanguageFields({ L("DESGEST") });
    CFCodGestCap->open();
    // Tells done that there are datasets to close, and ShowForm that the dialog has not been
    // closed yet.
    m_open = true;
    // Called directly because textChanged stays silent when the id keeps the same text, for
    // instance when it is empty before and after; the enabled states and the figures still need
    // their starting values.
    FramCapArtIdCapitoloChange();
}

// Every way of closing ends here, including the window's close button, which Qt routes through
// reject. Clearing m_open makes a second call skip the clean-up.
void TFormDlgCambioCap::done(int result)
{
    if (m_open) {
        CFCodGestCap->close();
        for (TCVOraQuery* q : { VwFrmCfDestUso, VwFrmCfDestUsoDest, VwFrmCfDestUsoCap })
            q->close();
        FramCapArt->ChiudiDataset();
        m_open = false;
    }
    QDialog::done(result);
}

// Brings the whole dialog into line with the chapter now in the frame. The destinations come
// first, then the management code, then the figures; with no chapter chosen the last two are
// emptied and the method stops before reading the chapter's row.
void TFormDlgCambioCap::FramCapArtIdCapitoloChange()
{
    const QString id = FramCapArt->IdCapitolo->GetText().trimmed();
    const bool chosen = !id.isEmpty();
    // the destinations of the new chapter; one chosen for the chapter before does not carry over
    const auto reopen = [&id](TCVOraQuery* q) {
        q->close();
        // With no chapter the parameter gets -1, so the query can still be opened; the record
        // count is then ignored because `chosen` is false.
        q->paramByName(L("IDCAPITOLO")).setValue(id.isEmpty() ? QVariant(qlonglong(-1)) : QVariant(id.toLongLong()));
        q->open();
    };
    reopen(VwFrmCfDestUso);
    const bool destinations = chosen && VwFrmCfDestUso->recordCount() > 0;
    if (revenue()) {
        EdtImpDest->setEnabled(destinations);
        if (!destinations)
            EdtImpDest->SetText(QString());
    } else {
        reopen(VwFrmCfDestUsoDest);
        // Clears the destination picked for the previous chapter and its totals, exactly as the
        // button does.
        BtnDelClick();
        for (QWidget* w : { static_cast<QWidget*>(EdtDest), static_cast<QWidget*>(EdtCapArtDest), static_cast<QWidget*>(BtnDel) })
            w->setEnabled(destinations);
    }
    EdtCodGestImp->setEnabled(chosen);
    EdtDesCodGestImp->setEnabled(chosen);
    if (!chosen) {
        EdtCodGestImp->SetText(QString());
        emptyOverview(overview());
        return;
    }
    TDataSet* chapter = FramCapArt->GetDSCapitoliPeg() ? FramCapArt->GetDSCapitoliPeg()->dataSet() : nullptr;
    // Proposes the chapter's own management code, or blank when the row has no such field. A
    // changed text fires EdtCodGestImpChange, which brings the drop-down into line.
    EdtCodGestImp->SetText(chapter && chapter->findField(L("CODGEST")) ? chapter->fieldByName(L("CODGEST"))->asString().trimmed() : QString());
    fillOverview();
}

// Blanks the figures of one side. The null test is for the intervention label, which revenue does
// not have. The totals by destination are not touched here: destinationTotals clears them.
void TFormDlgCambioCap::emptyOverview(Overview& o)
{
    for (TCVLabel* l : { o.ueb, o.tit, o.level2, o.level3, o.intervention, o.item, o.heading, o.year })
        if (l)
            l->clear();
    for (TCVLabel* l : o.harmonised)
        l->clear();
    // an emptied amount shows nothing, not a zero
    for (TCVCurrencyEdit* e : { o.stanziato, o.aumenti, o.diminuzioni, o.attuale, o.cassa, o.totale, o.disponibile }) {
        e->SetZeroEmpty(true);
        e->SetAmount(Amount());
    }
}

// Loads the figures of the chosen chapter with two stored function calls, one for the budget data
// and totals, one for the 118 classification and the cash figure. The second is made even when the
// first fails. Each "?" holds the place of a value to be returned, and the results are read back
// from the same list by position.
void TFormDlgCambioCap::fillOverview()
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    if (!dm)
        return;
    Overview& o = overview();
    const bool rev = revenue();
    const QString id = FramCapArt->IdCapitolo->GetText().trimmed();
    QStringList args { id, GetSessionCode(), rev ? L("N") : L("S") };
    // One place per value returned: 5 labels and 4 amounts make 9 for revenue, while the
    // intervention makes it 10 for expense.
    for (int i = 0; i < (rev ? 9 : 10); ++i)
        args << L("?");
    if (CallStoredFunction(dm->Proc(), rev ? L("pkGestEntrateAcc") : L("pkGestSpeseImp"), rev ? L("fnCFAccertamentiCap") : L("fnCFImpegniCap"),
            args)) {
        QList<TCVLabel*> labels { o.ueb, o.tit, o.level2, o.level3 };
        if (!rev)
            labels << o.intervention;
        labels << o.item;
        // Positions 0 to 2 hold the id, the session code and the flag, so results start at 3.
        // After the labels `at` points to the first amount: 8 for revenue (3 + 5), 9 for expense
        // (3 + 6).
        int at = 3;
        for (TCVLabel* l : labels)
            l->setText(args.at(at++));
        o.heading->setText(FramCapArt->GetCap() + L("/") + FramCapArt->GetArt() + L(" - ") + FramCapArt->GetDesArt());
        o.year->setText(m_year);
        const std::optional<Amount> a = Amount::parse(args.at(at)), i = Amount::parse(args.at(at + 1)),
                                    d = Amount::parse(args.at(at + 2)), t = Amount::parse(args.at(at + 3));
        showAmount(o.stanziato, args.at(at));
        showAmount(o.aumenti, args.at(at + 1));
        showAmount(o.diminuzioni, args.at(at + 2));
        showAmount(o.totale, args.at(at + 3));
        // The last two figures are worked out here, not returned, and only when all four amounts
        // parse. With 1000 allocated, 200 of increases, 50 of decreases and 400 already used, the
        // current allocation is 1150 and 750 remains available.
        if (a && i && d && t) {
            o.attuale->SetZeroEmpty(false);
            o.disponibile->SetZeroEmpty(false);
            o.attuale->SetAmount(*a + *i - *d);
            o.disponibile->SetAmount(*a + *i - *d - *t);
        }
        o.bar->setCurrentWidget(o.totali);
        destinationTotals();
    }
    QStringList h { id, GetSessionCode() };
    for (int n = 0; n < (rev ? 8 : 11); ++n)
        h << L("?");
    if (!CallStoredFunction(dm->Proc(), rev ? L("pkGestEntrateAcc") : L("pkGestSpeseImp"),
            rev ? L("fnCFAccertamentiCap118") : L("fnCFImpegniCap118"), h))
        return;
    // Results follow the id and the session code, so they start at 2. The labels take 7 places for
    // revenue and 9 for expense, which leaves `at` on the cash figure, at 9 or 11.
    int at = 2;
    for (TCVLabel* l : o.harmonised)
        l->setText(h.at(at++));
    showAmount(o.cassa, h.at(at));
}

// Narrows the chapter/article list to the destination just picked and drops the earlier choice in
// it. The flag is held meanwhile so that clearing the second drop-down does not run its own
// handler halfway through.
void TFormDlgCambioCap::EdtDestChange()
{
    if (m_syncing)
        return;
    m_syncing = true;
    VwFrmCfDestUsoCap->close();
    VwFrmCfDestUsoCap->paramByName(L("IDCAPITOLOS")).setValue(FramCapArt->IdCapitolo->GetText().trimmed().toLongLong());
    // No destination picked binds -1 in place of an id.
    VwFrmCfDestUsoCap->paramByName(L("IDDEST")).setValue(EdtDest->LookupValue().isEmpty() ? QVariant(qlonglong(-1))
                                                                                         : QVariant(EdtDest->LookupValue().toLongLong()));
    VwFrmCfDestUsoCap->open();
    EdtCapArtDest->SetLookupValue(QString());
    LDesCapArtDest->clear();
    m_syncing = false;
    // Runs once the flag is down; as the chapter/article choice has just been cleared, it empties
    // the totals until a new one is made.
    destinationTotals();
}

void TFormDlgCambioCap::EdtCapArtDestChange()
{
    if (m_syncing)
        return;
    const QString use = EdtCapArtDest->LookupValue();
    LDesCapArtDest->clear();
    // The description is taken from the open query by locating the chosen row, which also moves
    // that query's cursor. With no choice, a closed query or no match, the label stays empty.
    if (!use.isEmpty() && VwFrmCfDestUsoCap->active() && VwFrmCfDestUsoCap->locate(L("IDDESTUSO"), use.toLongLong()))
        LDesCapArtDest->setText(VwFrmCfDestUsoCap->languageDisplayText(VwFrmCfDestUsoCap->fieldByName(L("DESANAGRCAPE"))->asString()));
    destinationTotals();
}

// Clears both drop-downs, the description and the totals. It serves the button and also each
// chapter change on the expense side.
void TFormDlgCambioCap::BtnDelClick()
{
    // Without the flag, emptying EdtDest could run EdtDestChange, which would open the very query
    // that is closed on the next line.
    m_syncing = true;
    EdtDest->SetLookupValue(QString());
    VwFrmCfDestUsoCap->close();
    EdtCapArtDest->SetLookupValue(QString());
    LDesCapArtDest->clear();
    m_syncing = false;
    destinationTotals();
}

// The totals of the chosen destination of use; none chosen shows none.
void TFormDlgCambioCap::destinationTotals()
{
    // The totals by destination exist on the expense side alone.
    if (revenue())
        return;
    // Emptied before anything is asked, so that no choice or a failed call leaves blanks and not
    // the totals of the previous destination.
    for (TCVCurrencyEdit* e : CastellettoS.tied) {
        e->SetZeroEmpty(true);
        e->SetAmount(Amount());
    }
    const QString use = EdtCapArtDest->LookupValue().trimmed();
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    if (use.isEmpty() || !dm)
        return;
    QStringList args { use };
    for (int i = 0; i < 5; ++i)
        args << L("?");
    if (!CallStoredFunction(dm->Proc(), L("PkGestSpeseImp"), L("fnCFImpegniTotVinc"), args))
        return;
    // Position 0 holds the id passed in, so the five totals are read from 1 to 5, in the order in
    // which the fields were built.
    for (int i = 0; i < CastellettoS.tied.size(); ++i)
        showAmount(CastellettoS.tied.at(i), args.at(1 + i));
}

// Keeps the drop-down on the code typed. This handler and the next one update each other's widget;
// the flag stops the change from bouncing back into the edit while the user is still typing.
void TFormDlgCambioCap::EdtCodGestImpChange()
{
    if (m_syncing)
        return;
    m_syncing = true;
    EdtDesCodGestImp->SetLookupValue(EdtCodGestImp->GetText().trimmed());
    m_syncing = false;
}

void TFormDlgCambioCap::EdtDesCodGestImpChange()
{
    if (m_syncing)
        return;
    m_syncing = true;
    EdtCodGestImp->SetText(EdtDesCodGestImp->LookupValue());
    m_syncing = false;
}

// Applies the change after a series of checks: a valid chapter, the editing mode, the user's
// explicit yes, and an available data module. A check that does not pass leaves the dialog open
// with nothing sent.
void TFormDlgCambioCap::BtnConfSpeseCalcClick()
{
    if (!FramCapArt->CapitoloValido()) {
        ShowMsgDlg(tr("Servizio Finanziario"), tr("La scelta del capitolo è obbligatoria."), IconError, BtnOk);
        return;
    }
    // the move reaches every linked movement: only a caller that is changing the movement may ask it
    if (m_mode != table::ModeModifica)
        return;
    // Any answer other than yes, including closing the message, abandons the operation.
    if (ShowMsgDlg(windowTitle(),
            tr("La modifica del capitolo verrà applicata a tutti i movimenti collegati col ricalcolo dei castelletti per UEB su "
               "Mand\\Rev e modifica del CdR. Sarà necessario ricontrollare le scritture in prima nota. Sicuri di volere continuare?"),
            IconWarning, BtnSi | BtnNo)
        != ResultYes)
        return;
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    if (!dm)
        return;
    // The order is that of the stored function's parameters. The fourth depends on the side: the
    // destined amount for revenue, the id of the chosen destination of use for expense. The "?" at
    // the end is the place for a returned value.
    QStringList args { m_id, FramCapArt->IdCapitolo->GetText().trimmed(), EdtCodGestImp->GetText().trimmed(),
        revenue() ? EdtImpDest->GetText().trimmed() : EdtCapArtDest->LookupValue().trimmed(), GetSessionCode(), L("?") };
    // Closes only on success; after a failed call the dialog stays open with the choices still in
    // it.
    if (CallStoredFunction(dm->Proc(), revenue() ? L("pkGestEntrateAcc") : L("pkGestSpeseImp"),
            revenue() ? L("fnCFAccertamentiCapUpd") : L("fnCFImpegniCapUpd"), args))
        done(QDialog::Accepted);
}

// 2 is the value ShowForm reports for a cancelled dialog, distinct from Qt's own Rejected, which
// is 0.
void TFormDlgCambioCap::BtnAnnSpeseCalcClick() { done(2); }

// Runs the dialog for one movement and returns 1 when the change was made, 2 otherwise. Each call
// builds a new dialog, so no choice survives from the one before.
int TFormDlgCambioCap::ShowForm(const QString& IdMov, const QString& Mode, const QString& Year, const QString& Side)
{
    TFormDlgCambioCap dialog;
    dialog.Setup(IdMov, Mode, Year, Side);
    int result;
    if (g_driver) {
        result = g_driver(dialog);
        // A driver may already have closed the dialog through one of its buttons; if not, it is
        // closed here so that its datasets do not stay open.
        if (dialog.m_open)
            dialog.done(result);
    } else {
        result = dialog.exec();
    }
    // closing the window counts as "Annulla"
    return result == QDialog::Accepted ? 1 : 2;
}

} // namespace corvan::movements
