#include "expenditure/PanelCastelletto.h"

#include "core/controls/Captions.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVLabel.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "movements/BudgetPosition.h"
#include "movements/DMGestGenerale.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBox>
#include <QVBoxLayout>

namespace corvan::expenditure {

using controls::TCVCurrencyEdit;
using controls::TCVLabel;
using movements::ShowWireAmount;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
const QString kNone = QStringLiteral("--------");

// The captions of each host, in the order the rows stand on the page.
struct Row {
    const char* name;    // the value's object name
    const char* commitment; // caption in the commitment wizard (nullptr: no caption)
    const char* liquidation;
};

const Row kUeb[] = {
    {"LUEB", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "U.E.B."),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "U.E.B.        :")},
    {"LTIT", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Titolo"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Titolo          :")},
    {"LCAT", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Funzione"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Funzione    :")},
    {"LFNZ", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Servizio"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Servizio      :")},
    {"LINT", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Intervento"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Intervento :")},
    {"LVE", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Voce Econ."),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Voce Econ. :")},
};
const Row kUeb118[] = {
    {"lUEB118", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "U.E.B. 118"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "U.E.B. 118 :")},
    {"lMiss", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Missione"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Missione     :")},
    {"lProgr", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Programma"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Programma:")},
    {"lTit118", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Titolo"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Titolo         :")},
    {"lMacraggr", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Macroaggr"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Macroaggr :")},
    {"lCodPFin", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "cod. P. Fin."),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "cod. P. Fin.:")},
    {"lDesPFin", nullptr, nullptr},
    {"lCopFPV", nullptr, nullptr},
    {"lFPV", nullptr, nullptr},
};
const Row kChapter[] = {
    {"EdtStanziato", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Stanziato"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Stanziato -----------------------------")},
    {"EdtVarAum", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Var. Aumento"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Var. Aumento --------------------")},
    {"EdtVarDim", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Var. Diminuzione"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Var. Diminuzione ---------------")},
    {"EdtStanzAtt", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Stanz. Attuale"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Stanz. Attuale ---------------------")},
    {"EdtTotImp", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Tot. già impegnato"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Tot. già impegnato -----------------------")},
    {"EdtDisImp", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Disp. ad imp. sul Capitolo"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Disp. ad imp. sul Capitolo -----")},
    {"EdtAssestCassa", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Assestato di Cassa"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Assestato di Cassa ------")},
};
// the liquidation wizard shows the cash budget after the current appropriation
const char* const kChapterOrderLiq[] = {"EdtStanziato", "EdtVarAum", "EdtVarDim", "EdtStanzAtt", "EdtAssestCassa", "EdtTotImp", "EdtDisImp"};
const Row kCommitment[] = {
    {"LImpIniImp", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Imp. iniziale dell' impegno"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Imp. iniziale dell' impegno  --------")},
    {"LTotImpImp", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Tot. impegni imputati"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Tot. impegni imputati -------------")},
    {"LTotImpStorni", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Tot. storni Impegno"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Tot. variazioni Impegno -------")},
    {"LTotImpDis", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Disponibilita' impegno"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Disponibilita' impegno ---------------")},
    {"LTotManEm", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Tot. mandati emessi"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Tot. mandati emessi ----------")},
    {"LTotManDaEm", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Tot. mandati da emettere"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Tot. mandati da emettere --------")},
    {"LTotBec", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Tot. B.E.C. Impegno"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Tot. B.E.C. Impegno --------------")},
};
const char* const kCommitmentOrderLiq[] = {"LImpIniImp", "LTotImpImp", "LTotBec", "LTotImpStorni", "LTotImpDis", "LTotManEm", "LTotManDaEm"};
const Row kDestination[] = {
    {"LTotCapVinc", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "su capitolo"), nullptr},
    {"LTotAccVinc", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "su accertamenti"), nullptr},
    {"LTotRevVinc", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "su reversali"), nullptr},
    {"LTotImpVinc", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "su impegni"), nullptr},
    {"LTotManVinc", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "su mandati"), nullptr},
};
const Row kCostCentre[] = {
    {"LblAssCdc", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Totale Assestato"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Totale Assestato  ------------------------------")},
    {"LblImpCdC", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Totale Impegnato"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Totale Impegnato --------------------")},
    {"LblDispImpCdc", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Disponibilità ad Impegnare"),
     QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Disponibilità ad Impegnare  ------------------------------")},
};

struct PageText {
    const char* name;
    const char* caption;
};
const PageText kPages[] = {
    {"CastellettoUEB", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Dati di Bilancio")},
    {"CastellettoUEB118", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Dati di Bilancio D.lgs 118")},
    {"CastellettoCAP", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Totali sul Capitolo di P.E.G.")},
    {"fcShapeBtn3", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Totali sull' impegno corrente")},
    {"CastellettoDest", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Totali su destinazioni d'uso")},
    {"CastellettoCdC", QT_TRANSLATE_NOOP("corvan::expenditure::TPanelCastelletto", "Centri di Costo")},
};

TCVLabel* ValueLabel(QWidget* parent, const char* name)
{
    auto* l = new TCVLabel(kNone, parent);
    l->setObjectName(L(name));
    l->setWordWrap(true);
    return l;
}

TCVCurrencyEdit* Figure(QWidget* parent, const char* name)
{
    auto* e = new TCVCurrencyEdit(parent);
    e->setObjectName(L(name));
    e->SetShowAsLabel(true);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->SetAmount(Amount());
    return e;
}

} // namespace

TPanelCastelletto::TPanelCastelletto(Host host, QWidget* parent) : QWidget(parent), m_host(host)
{
    setObjectName(L("PCastelletto"));
    const bool liq = host == Host::LiquidationWizard;
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    LblTitle = new QLabel(this);
    LblTitle->setObjectName(L("LblTitle"));
    LblTitle->setAlignment(Qt::AlignCenter);
    LblTitle->setStyleSheet(L("background-color: #000080; color: white; font-weight: bold; padding: 2px;"));
    top->addWidget(LblTitle);
    Castelletto = new QToolBox(this);
    Castelletto->setObjectName(L("Castelletto"));
    top->addWidget(Castelletto, 1);

    QWidget** pages[] = {&CastellettoUEB, &CastellettoUEB118, &CastellettoCAP, &fcShapeBtn3, &CastellettoDest, &CastellettoCdC};
    for (int i = 0; i < 6; ++i) {
        *pages[i] = new QWidget(this);
        (*pages[i])->setObjectName(L(kPages[i].name));
        m_pages.append({*pages[i], QString::fromUtf8(kPages[i].caption), true});
    }

    // A page of captioned rows, in the host's order; the caption labels are the value's name with "Cap".
    const auto fill = [this, liq](QWidget* page, QFormLayout* form, const Row* rows, int count, auto make,
                                  const char* const* order = nullptr) {
        for (int i = 0; i < count; ++i) {
            const Row* row = rows + i;
            if (order && liq)
                for (int j = 0; j < count; ++j)
                    if (qstrcmp(rows[j].name, order[i]) == 0)
                        row = rows + j;
            QWidget* value = make(page, row->name);
            const char* caption = liq ? row->liquidation : row->commitment;
            if (!caption) {
                form->addRow(value);
                continue;
            }
            auto* l = new QLabel(page);
            l->setObjectName(L(row->name) + L("Cap"));
            TrCaptionIn(l, caption, "corvan::expenditure::TPanelCastelletto");
            form->addRow(l, value);
        }
    };
    const auto label = [](QWidget* p, const char* n) -> QWidget* { return ValueLabel(p, n); };
    const auto figure = [](QWidget* p, const char* n) -> QWidget* { return Figure(p, n); };

    fill(CastellettoUEB, new QFormLayout(CastellettoUEB), kUeb, 6, label);
    fill(CastellettoUEB118, new QFormLayout(CastellettoUEB118), kUeb118, 9, label);
    auto* cap = new QFormLayout(CastellettoCAP);
    LblDesCap = ValueLabel(CastellettoCAP, "LblDesCap");
    LblDesCap->SetMultiLanguage(true);
    EdtEserCap = ValueLabel(CastellettoCAP, "EdtEserCap");
    EdtEserCap->setText(QString());
    auto* heading = new QHBoxLayout;
    heading->addWidget(LblDesCap, 1);
    heading->addWidget(EdtEserCap, 0, Qt::AlignTop);
    cap->addRow(heading);
    fill(CastellettoCAP, cap, kChapter, 7, figure, kChapterOrderLiq);
    fill(fcShapeBtn3, new QFormLayout(fcShapeBtn3), kCommitment, 7, figure, kCommitmentOrderLiq);
    auto* dest = new QFormLayout(CastellettoDest);
    auto* destined = new QLabel(CastellettoDest);
    destined->setObjectName(L("LblTotDest"));
    TrCaption(destined, QT_TR_NOOP("Totale destinato:"), tr);
    dest->addRow(destined);
    fill(CastellettoDest, dest, kDestination, 5, figure);
    fill(CastellettoCdC, new QFormLayout(CastellettoCdC), kCostCentre, 3, figure);

    const auto find = [this](auto*& target, const char* name) {
        target = findChild<std::remove_reference_t<decltype(*target)>*>(L(name));
    };
    find(LUEB, "LUEB");
    find(LTIT, "LTIT");
    find(LCAT, "LCAT");
    find(LFNZ, "LFNZ");
    find(LINT, "LINT");
    find(LVE, "LVE");
    find(lUEB118, "lUEB118");
    find(lMiss, "lMiss");
    find(lProgr, "lProgr");
    find(lTit118, "lTit118");
    find(lMacraggr, "lMacraggr");
    find(lCodPFin, "lCodPFin");
    find(lDesPFin, "lDesPFin");
    find(lCopFPV, "lCopFPV");
    find(lFPV, "lFPV");
    find(EdtStanziato, "EdtStanziato");
    find(EdtVarAum, "EdtVarAum");
    find(EdtVarDim, "EdtVarDim");
    find(EdtStanzAtt, "EdtStanzAtt");
    find(EdtTotImp, "EdtTotImp");
    find(EdtDisImp, "EdtDisImp");
    find(EdtAssestCassa, "EdtAssestCassa");
    find(LImpIniImp, "LImpIniImp");
    find(LTotImpImp, "LTotImpImp");
    find(LTotImpStorni, "LTotImpStorni");
    find(LTotImpDis, "LTotImpDis");
    find(LTotManEm, "LTotManEm");
    find(LTotManDaEm, "LTotManDaEm");
    find(LTotBec, "LTotBec");
    find(LTotCapVinc, "LTotCapVinc");
    find(LTotAccVinc, "LTotAccVinc");
    find(LTotRevVinc, "LTotRevVinc");
    find(LTotImpVinc, "LTotImpVinc");
    find(LTotManVinc, "LTotManVinc");
    find(LblAssCdc, "LblAssCdc");
    find(LblImpCdC, "LblImpCdC");
    find(LblDispImpCdc, "LblDispImpCdc");

    // the liquidation wizard has no destination; the cost centres wait for a chapter that has them
    m_pages[4].offered = !liq;
    m_pages[5].offered = false;
    showOffered();
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

TPanelCastelletto::~TPanelCastelletto()
{
    // the pages withdrawn from the bar have no parent of their own
    for (const Page& p : m_pages)
        if (Castelletto->indexOf(p.page) < 0)
            delete p.page;
}

void TPanelCastelletto::retranslateUi()
{
    TrCaption(LblTitle, QT_TR_NOOP("Castelletto"), tr);
    RetranslateCaptions(this);
    for (int i = 0; i < m_pages.size(); ++i) {
        m_pages[i].caption = tr(kPages[i].caption);
        const int at = Castelletto->indexOf(m_pages.at(i).page);
        if (at >= 0)
            Castelletto->setItemText(at, m_pages.at(i).caption);
    }
}

void TPanelCastelletto::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

TCVStoredProc* TPanelCastelletto::proc() const
{
    if (m_proc)
        return m_proc;
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    return dm ? dm->Proc() : nullptr;
}

// --- pages ----------------------------------------------------------------------------------------

void TPanelCastelletto::showOffered()
{
    QWidget* current = Castelletto->currentWidget();
    for (const Page& p : m_pages) {
        const int at = Castelletto->indexOf(p.page);
        if (!p.offered && at >= 0) {
            Castelletto->removeItem(at);
            p.page->setParent(nullptr);
        }
    }
    int index = 0;
    for (const Page& p : m_pages) {
        if (!p.offered)
            continue;
        if (Castelletto->indexOf(p.page) < 0)
            Castelletto->insertItem(index, p.page, p.caption);
        ++index;
    }
    if (current && Castelletto->indexOf(current) >= 0)
        Castelletto->setCurrentWidget(current);
}

void TPanelCastelletto::SetPageVisible(QWidget* page, bool visible)
{
    for (Page& p : m_pages)
        if (p.page == page)
            p.offered = visible;
    showOffered();
}

bool TPanelCastelletto::IsPageVisible(QWidget* page) const { return Castelletto->indexOf(page) >= 0; }

void TPanelCastelletto::OpenPage(QWidget* page)
{
    if (IsPageVisible(page))
        Castelletto->setCurrentWidget(page);
}

QWidget* TPanelCastelletto::OpenedPage() const { return Castelletto->currentWidget(); }

// --- figures --------------------------------------------------------------------------------------

QList<TCVCurrencyEdit*> TPanelCastelletto::chapterFigures() const
{
    return {EdtStanziato, EdtVarAum, EdtVarDim, EdtStanzAtt, EdtTotImp, EdtDisImp, EdtAssestCassa};
}

bool TPanelCastelletto::RefreshChapter(const QString& idCapitolo)
{
    const QString id = idCapitolo.trimmed();
    if (id.isEmpty())
        return false;
    const std::optional<movements::ChapterPosition> p =
        movements::CallChapterPosition(proc(), L("pkGestSpeseImp"), L("fnCFImpegniCap"), id, true, 6);
    if (p) {
        const QList<TCVLabel*> labels{LUEB, LTIT, LCAT, LFNZ, LINT, LVE};
        for (int i = 0; i < labels.size(); ++i)
            labels[i]->setText(p->classification.value(i));
        for (TCVCurrencyEdit* e : chapterFigures())
            e->SetZeroEmpty(false);
        ShowWireAmount(EdtStanziato, p->stanziato);
        ShowWireAmount(EdtVarAum, p->aumenti);
        ShowWireAmount(EdtVarDim, p->diminuzioni);
        ShowWireAmount(EdtTotImp, p->totale);
        if (const std::optional<Amount> attuale = p->Attuale())
            EdtStanzAtt->SetAmount(*attuale);
        if (const std::optional<Amount> available = p->Disponibile())
            EdtDisImp->SetAmount(*available);
        OpenPage(CastellettoCAP);
    }
    if (const std::optional<movements::HarmonisedPosition> h = movements::CallHarmonisedPosition(proc(), id, false)) {
        const QList<TCVLabel*> labels{lUEB118, lMiss, lProgr, lTit118, lMacraggr, lCodPFin, lDesPFin, lCopFPV, lFPV};
        for (int i = 0; i < labels.size(); ++i)
            labels[i]->setText(h->labels.value(i));
        ShowWireAmount(EdtAssestCassa, h->cassa);
    }
    return p.has_value();
}

void TPanelCastelletto::SetChapterCaption(const QString& caption) { LblDesCap->SetCaption(caption); }

void TPanelCastelletto::SetYear(const QString& year) { EdtEserCap->setText(year.trimmed()); }

bool TPanelCastelletto::RefreshCommitment(const QString& idImp, Amount initialAmount)
{
    const std::optional<QStringList> totals = movements::CallCommitmentTotals(proc(), idImp);
    if (!totals)
        return false;
    const QList<TCVCurrencyEdit*> figures{LTotImpImp, LTotBec, LTotImpStorni, LTotImpDis, LTotManEm, LTotManDaEm};
    LImpIniImp->SetZeroEmpty(false);
    LImpIniImp->SetAmount(initialAmount);
    for (int i = 0; i < figures.size(); ++i) {
        figures[i]->SetZeroEmpty(false);
        ShowWireAmount(figures[i], totals->value(i));
    }
    emit commitmentTotalsChanged();
    return true;
}

bool TPanelCastelletto::RefreshCostCentre(const QString& idCapitolo, const QString& codCdc)
{
    if (idCapitolo.trimmed().isEmpty() || codCdc.trimmed().isEmpty())
        return false;
    QStringList args{idCapitolo.trimmed(), codCdc.trimmed(), L("?"), L("?"), L("?")};
    if (!proc() || !CallStoredFunction(proc(), L("pkGestSpeseImp"), L("fnCFImpegniTotCdC"), args))
        return false;
    const QList<TCVCurrencyEdit*> figures{LblAssCdc, LblImpCdC, LblDispImpCdc};
    for (int i = 0; i < figures.size(); ++i) {
        figures[i]->SetZeroEmpty(false);
        ShowWireAmount(figures[i], args.at(2 + i));
    }
    OpenPage(CastellettoCdC);
    return true;
}

void TPanelCastelletto::ClearCostCentre()
{
    for (TCVCurrencyEdit* e : {LblAssCdc, LblImpCdC, LblDispImpCdc}) {
        e->SetZeroEmpty(false);
        e->SetAmount(Amount());
    }
}

bool TPanelCastelletto::RefreshDestination(const QString& idDestUso)
{
    if (idDestUso.trimmed().isEmpty()) {
        ClearDestination();
        return false;
    }
    SetPageVisible(CastellettoDest, true);
    QStringList args{idDestUso.trimmed()};
    for (int i = 0; i < 5; ++i)
        args << L("?");
    if (!proc() || !CallStoredFunction(proc(), L("PkGestSpeseImp"), L("fnCFImpegniTotVinc"), args))
        return false;
    const QList<TCVCurrencyEdit*> figures{LTotCapVinc, LTotAccVinc, LTotRevVinc, LTotImpVinc, LTotManVinc};
    for (int i = 0; i < figures.size(); ++i) {
        figures[i]->SetZeroEmpty(false);
        ShowWireAmount(figures[i], args.at(1 + i));
    }
    return true;
}

void TPanelCastelletto::ClearDestination()
{
    SetPageVisible(CastellettoDest, false);
    for (TCVCurrencyEdit* e : {LTotCapVinc, LTotAccVinc, LTotRevVinc, LTotImpVinc, LTotManVinc}) {
        e->SetZeroEmpty(true);
        e->SetAmount(Amount());
    }
}

void TPanelCastelletto::Clear()
{
    for (TCVLabel* l : {LUEB, LTIT, LCAT, LFNZ, LINT, LVE, lUEB118, lMiss, lProgr, lTit118, lMacraggr, lCodPFin, lDesPFin, lCopFPV, lFPV})
        l->clear();
    LblDesCap->SetCaption(QString());
    for (TCVCurrencyEdit* e : chapterFigures() + QList<TCVCurrencyEdit*>{LImpIniImp, LTotImpImp, LTotImpStorni, LTotImpDis, LTotManEm,
                                                                           LTotManDaEm, LTotBec, LTotCapVinc, LTotAccVinc, LTotRevVinc,
                                                                           LTotImpVinc, LTotManVinc, LblAssCdc, LblImpCdC, LblDispImpCdc}) {
        e->SetZeroEmpty(true);
        e->SetAmount(Amount());
    }
    emit commitmentTotalsChanged();
}

Amount TPanelCastelletto::CommitmentAvailable() const { return LTotImpDis->GetAmount(); }

Amount TPanelCastelletto::OrdersIssued() const { return LTotManEm->GetAmount(); }

} // namespace corvan::expenditure
