#include "movements/FrmDlgCambioCap.h"

#include "budget/structure/FramCapArt.h"
#include "core/base/Amount.h"
#include "core/base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVLabel.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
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

TFormDlgCambioCap::Driver g_driver;

QString L(const char* s) { return QString::fromUtf8(s); }

const QString kModifica = QStringLiteral("MODIFICA");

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

void showAmount(TCVCurrencyEdit* e, const QString& wire)
{
    e->SetZeroEmpty(false);
    if (const std::optional<Amount> a = Amount::parse(wire.trimmed().isEmpty() ? L("0") : wire))
        e->SetAmount(*a);
}

} // namespace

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
    EdtDesCodGestImp->SetSelected({ L("DESGEST\t30\t Descrizione"), L("DTAINIZIO\t10\tData Inizio"), L("DTAFINE\t10\tData Fine") });

    connect(FramCapArt->IdCapitolo, &QLineEdit::textChanged, this, [this] { FramCapArtIdCapitoloChange(); });
    connect(EdtCodGestImp, &QLineEdit::textChanged, this, [this] { EdtCodGestImpChange(); });
    connect(EdtDesCodGestImp, &controls::TCVDBLookupCombo::OnChange, this, [this] { EdtDesCodGestImpChange(); });
    connect(BtnConfSpeseCalc, &QPushButton::clicked, this, [this] { BtnConfSpeseCalcClick(); });
    connect(BtnAnnSpeseCalc, &QPushButton::clicked, this, [this] { BtnAnnSpeseCalcClick(); });

    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TFormDlgCambioCap::~TFormDlgCambioCap() = default;

TFormDlgCambioCap::Overview TFormDlgCambioCap::buildOverview(const QString& suffix, bool rev)
{
    Overview o;
    o.bar = new QToolBox;
    o.bar->setObjectName(L("Castelletto") + suffix);
    const auto name = [&](const char* n) { return L(n) + suffix; };

    o.bilancio = new QWidget;
    o.bilancio->setObjectName(name("TSBilancio"));
    auto* f = new QFormLayout(o.bilancio);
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
    const int harmonised = rev ? 7 : 9;
    for (int i = 0; i < harmonised; ++i) {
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
    o.bar->addItem(o.bilancio, QString());
    o.bar->addItem(o.bilancio118, QString());
    o.bar->addItem(o.totali, QString());
    return o;
}

void TFormDlgCambioCap::retranslateUi()
{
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

TFormDlgCambioCap::Driver TFormDlgCambioCap::SetDriver(Driver driver)
{
    Driver previous = std::move(g_driver);
    g_driver = std::move(driver);
    return previous;
}

void TFormDlgCambioCap::Setup(const QString& IdMov, const QString& Mode, const QString& Year, const QString& Side)
{
    m_id = IdMov.trimmed();
    m_mode = Mode;
    m_year = Year.trimmed();
    m_side = Side == QLatin1String("E") ? Side : QStringLiteral("S");
    retranslateUi();
    CFCodGestCap->close();
    CFCodGestCap->setSql(QString());
    PImpDest->setVisible(revenue());
    PDest->setVisible(!revenue());
    PCCastelletto->setCurrentIndex(revenue() ? 0 : 1);
    FramCapArt->Inizializza(m_side, m_year);
    CFCodGestCap->setSql(revenue() ? L("Select * from VwFrmCfCodGestE Where CODTIT =:CodTit and CODcat =:Codcat and CODVOCEESTESO =:CodVoce")
                                   : L("Select * from VwFrmCfCodGestS Where CODTIT =:CodTit and CODint =:Codint and CODVOCEESTESO =:CodVoce"));
    CFCodGestCap->setMasterSource(FramCapArt->GetDSCapitoliPeg());
    CFCodGestCap->setLanguageFields({ L("DESGEST") });
    CFCodGestCap->open();
    m_open = true;
    FramCapArtIdCapitoloChange();
}

void TFormDlgCambioCap::done(int result)
{
    if (m_open) {
        CFCodGestCap->close();
        FramCapArt->ChiudiDataset();
        m_open = false;
    }
    QDialog::done(result);
}

void TFormDlgCambioCap::FramCapArtIdCapitoloChange()
{
    const bool chosen = !FramCapArt->IdCapitolo->GetText().trimmed().isEmpty();
    // no destination of use is kept for any chapter yet: the destined amount stays off and empty
    EdtImpDest->setEnabled(false);
    EdtImpDest->SetText(QString());
    EdtCodGestImp->setEnabled(chosen);
    EdtDesCodGestImp->setEnabled(chosen);
    if (!chosen) {
        EdtCodGestImp->SetText(QString());
        emptyOverview(overview());
        return;
    }
    TDataSet* chapter = FramCapArt->GetDSCapitoliPeg() ? FramCapArt->GetDSCapitoliPeg()->dataSet() : nullptr;
    EdtCodGestImp->SetText(chapter && chapter->findField(L("CODGEST")) ? chapter->fieldByName(L("CODGEST"))->asString().trimmed() : QString());
    fillOverview();
}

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

void TFormDlgCambioCap::fillOverview()
{
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    if (!dm)
        return;
    Overview& o = overview();
    const bool rev = revenue();
    const QString id = FramCapArt->IdCapitolo->GetText().trimmed();
    QStringList args { id, GetSessionCode(), rev ? L("N") : L("S") };
    for (int i = 0; i < (rev ? 9 : 10); ++i)
        args << L("?");
    if (CallStoredFunction(dm->Proc(), rev ? L("pkGestEntrateAcc") : L("pkGestSpeseImp"), rev ? L("fnCFAccertamentiCap") : L("fnCFImpegniCap"),
            args)) {
        QList<TCVLabel*> labels { o.ueb, o.tit, o.level2, o.level3 };
        if (!rev)
            labels << o.intervention;
        labels << o.item;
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
        if (a && i && d && t) {
            o.attuale->SetZeroEmpty(false);
            o.disponibile->SetZeroEmpty(false);
            o.attuale->SetAmount(*a + *i - *d);
            o.disponibile->SetAmount(*a + *i - *d - *t);
        }
        o.bar->setCurrentWidget(o.totali);
    }
    QStringList h { id, GetSessionCode() };
    for (int n = 0; n < (rev ? 8 : 11); ++n)
        h << L("?");
    if (!CallStoredFunction(dm->Proc(), rev ? L("pkGestEntrateAcc") : L("pkGestSpeseImp"),
            rev ? L("fnCFAccertamentiCap118") : L("fnCFImpegniCap118"), h))
        return;
    int at = 2;
    for (TCVLabel* l : o.harmonised)
        l->setText(h.at(at++));
    showAmount(o.cassa, h.at(at));
}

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

void TFormDlgCambioCap::BtnConfSpeseCalcClick()
{
    if (!FramCapArt->CapitoloValido()) {
        ShowMsgDlg(tr("Servizio Finanziario"), tr("La scelta del capitolo è obbligatoria."), IconError, BtnOk);
        return;
    }
    // the move reaches every linked movement: only a caller that is changing the movement may ask it
    if (m_mode != kModifica)
        return;
    if (ShowMsgDlg(windowTitle(),
            tr("La modifica del capitolo verrà applicata a tutti i movimenti collegati col ricalcolo dei castelletti per UEB su "
               "Mand\\Rev e modifica del CdR. Sarà necessario ricontrollare le scritture in prima nota. Sicuri di volere continuare?"),
            IconWarning, BtnSi | BtnNo)
        != ResultYes)
        return;
    TDMGestGenerale* dm = TDMGestGenerale::instance();
    if (!dm)
        return;
    QStringList args { m_id, FramCapArt->IdCapitolo->GetText().trimmed(), EdtCodGestImp->GetText().trimmed(),
        revenue() ? EdtImpDest->GetText().trimmed() : QString(), GetSessionCode(), L("?") };
    if (CallStoredFunction(dm->Proc(), revenue() ? L("pkGestEntrateAcc") : L("pkGestSpeseImp"),
            revenue() ? L("fnCFAccertamentiCapUpd") : L("fnCFImpegniCapUpd"), args))
        done(QDialog::Accepted);
}

void TFormDlgCambioCap::BtnAnnSpeseCalcClick() { done(2); }

int TFormDlgCambioCap::ShowForm(const QString& IdMov, const QString& Mode, const QString& Year, const QString& Side)
{
    TFormDlgCambioCap dialog;
    dialog.Setup(IdMov, Mode, Year, Side);
    int result;
    if (g_driver) {
        result = g_driver(dialog);
        if (dialog.m_open)
            dialog.done(result);
    } else {
        result = dialog.exec();
    }
    // closing the window counts as "Annulla"
    return result == QDialog::Accepted ? 1 : 2;
}

} // namespace corvan::movements
