/*
 * Prints the balance table of one budget year, or of that year and the two after it, from views
 * that a stored function names for each print. Either print button opens the parameter panel,
 * filled from CFEQUILBIL; confirming it starts the base form's print or preview, and InviaStampa
 * stores the parameters before it asks for the views and runs the report. kRows drives the panel,
 * the loading and the column types, while Parametri19 holds the same edits in the order of the
 * stored call. The flags m_toPrinter, m_confirming and m_designer carry the way in from the
 * buttons to the print.
 */
#include "budget/preparation/FrmStampaQuadEqBil.h"

#include "budget/preparation/FrQuadroConsuntivo.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportModel.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The plain name is the layout for three years and the Comp one the layout for the year alone;
// TemplateName chooses between them by Pluriennale.
const char* const kTemplate = "rptQuadEqBil.rtm";
const char* const kTemplateComp = "rptQuadEqBilComp.rtm";

// The rows of the parameter panel: caption, the edits of the budget year and of the two after it
// (their columns of CFEQUILBIL), and where each edit goes in the stored call.
struct ParamRow {
    const char* caption;
    // Index 0 is the budget year, 1 and 2 the years after it. A null name means the row has no
    // edit for that year, and the loops over the table skip it.
    const char* edits[3];
    const char* columns[3];
    // Index into Parametri19, -1 where there is no edit. Over the whole table the slots must cover
    // 0 to 18 once each, because SalvaParametri reads every entry without a null check.
    int slot[3];
};

// The rows stand in screen order, not in call order: the third row has slots 7 to 9 and the fourth
// 4 to 6. Moving a row only rearranges the panel, while changing a slot changes which argument the
// server receives.
const ParamRow kRows[] = {
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaQuadEqBil", "Quote di oneri di urbanizzazione (%)"),
     {"EdtPercentuale", nullptr, nullptr}, {"PERCONERIURBANIZ", nullptr, nullptr}, {0, -1, -1}},
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaQuadEqBil", "Finanz. oneri di urbanizzazione"),
     {"EdtImpOneriUrbaniz", "EdtImpOneriUrbaniz1", "EdtImpOneriUrbaniz2"}, {"IMPONERIURBANIZ", "IMPONERIURBANIZ1", "IMPONERIURBANIZ2"}, {1, 2, 3}},
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaQuadEqBil", "Fondo nazionale ordinario investimenti"),
     {"EdtImpFondoNazInv", "EdtImpFondoNazInv1", "EdtImpFondoNazInv2"}, {"IMPFONDONAZINV", "IMPFONDONAZINV1", "IMPFONDONAZINV2"}, {7, 8, 9}},
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaQuadEqBil", "Avanzo di amministrazione"),
     {"EdtImpAvanzoAmm", "EdtImpAvanzoAmm1", "EdtImpAvanzoAmm2"}, {"IMPAVANZOAMM", "IMPAVANZOAMM1", "IMPAVANZOAMM2"}, {4, 5, 6}},
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaQuadEqBil", "Plusvalenze da alienazioni patrimoniali"),
     {"EdtImpPlusvPatr", "EdtImpPlusvPatr1", "EdtImpPlusvPatr2"}, {"IMPPLUSVPATR", "IMPPLUSVPATR1", "IMPPLUSVPATR2"}, {10, 11, 12}},
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaQuadEqBil", "Oneri di urb. dest. alla spesa corrente"),
     {"EdtImpOneriUrbanSC", "EdtImpOneriUrban1SC", "EdtImpOneriUrban2SC"}, {"IMPONERIURBANSC", "IMPONERIURBAN1SC", "IMPONERIURBAN2SC"},
     {13, 14, 15}},
    {QT_TRANSLATE_NOOP("corvan::budget::TFormStampaQuadEqBil", "Avanzo applicato al titolo II"),
     {"EdtImpAvAppliTitII", "EdtImpAvAppliTitII1", "EdtImpAvAppliTitII2"}, {"IMPAVAPPLITITII", "IMPAVAPPLITITII1", "IMPAVAPPLITITII2"},
     {16, 17, 18}},
};

// The SQL may be empty: the three view queries get their text in PreparaViste, once the server has
// named the views.
TCVOraQuery* Query(QObject* parent, const char* name, const QString& sql)
{
    auto* q = new TCVOraQuery(BudgetSession(), sql, parent);
    q->setObjectName(QString::fromLatin1(name));
    return q;
}

} // namespace

TFormStampaQuadEqBil::TFormStampaQuadEqBil(QWidget* parent) : TBudgetPrintForm(L("FormStampaQuadEqBil"), parent)
{
    CFAnno = Query(this, "CFAnno", L("SELECT ESER FROM VWFRMESERPEG ORDER BY ESER"));
    CFAnno->setKeyFields(L("ESER"));
    m_dsAnno = new TDataSource(CFAnno, this);
    // ESER is bound in CaricaParametri, which closes and reopens the query for the chosen year.
    CFEquilBil = Query(this, "CFEquilBil", L("SELECT * FROM CFEQUILBIL WHERE ESER = :ESER"));
    VwPRNEquilBilSub = Query(this, "VwPRNEquilBilSub", QString());
    VwPRNEquilBilST = Query(this, "VwPRNEquilBilST", QString());
    VwPRNEquilBilDiff = Query(this, "VwPRNEquilBilDiff", QString());

    FrQuadroConsuntivo = new TFrQuadroConsuntivo(this);
    FrQuadroConsuntivo->setObjectName(L("FrQuadroConsuntivo"));
    Parametri->addWidget(FrQuadroConsuntivo);

    auto* top = new QHBoxLayout;
    auto* yearBox = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Esercizio "), tr);
    DBLKEser = new controls::TCVDBLookupCombo(yearBox);
    DBLKEser->setObjectName(L("DBLKEser"));
    DBLKEser->SetLookupField(L("ESER"));
    DBLKEser->SetLookupTable(m_dsAnno);
    DBLKEser->SetMandatory(true);
    (new QVBoxLayout(yearBox))->addWidget(DBLKEser);
    top->addWidget(yearBox);
    RGStanzAss = new controls::TCVRadioGroup(this);
    RGStanzAss->setObjectName(L("RGStanzAss"));
    // The blank items only create the buttons; retranslateUi writes their texts. Index 0 is
    // "Stanziato" and index 1 "Assestato", in step with the S and A of Values.
    RGStanzAss->SetItems({QString(), QString()});
    RGStanzAss->Values = {L("S"), L("A")};
    RGStanzAss->SetColumns(2);
    RGStanzAss->SetItemIndex(0);
    top->addWidget(RGStanzAss);
    RGStampa = new controls::TCVRadioGroup(this);
    RGStampa->setObjectName(L("RGStampa"));
    RGStampa->SetItems({QString(), QString()});
    RGStampa->SetColumns(2);
    // Set before the toggled handlers are connected, so RGStampaClick does not run here; Apri
    // calls it to bring the visible columns in line with the choice.
    RGStampa->SetItemIndex(0);
    top->addWidget(RGStampa);
    Parametri->addLayout(top);
    ChkVar = new QCheckBox(this);
    ChkVar->setObjectName(L("ChkVar"));
    Parametri->addWidget(ChkVar);

    PnlRisDiff = new QWidget(this);
    PnlRisDiff->setObjectName(L("PnlRisDiff"));
    auto* grid = new QGridLayout(PnlRisDiff);
    // Takes the member pointer by reference and fills it in, so the headings can be given their
    // years later by ChiediParametri.
    auto heading = [&](QLabel*& l, const char* name, int column) {
        l = new QLabel(PnlRisDiff);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignCenter);
        grid->addWidget(l, 0, column);
    };
    heading(EserComp, "EserComp", 1);
    heading(EserPlur1, "EserPlur1", 2);
    heading(EserPlur2, "EserPlur2", 3);
    // Collects the headings, and below the edits, of the two following years, so that
    // RGStampaClick can show or hide them together.
    m_following << EserPlur1 << EserPlur2;
    // The list needs its full length first, because the rows below write into it by slot and out
    // of order.
    for (int i = 0; i < 19; ++i)
        Parametri19 << nullptr;
    int row = 1;
    for (const ParamRow& r : kRows) {
        auto* label = new QLabel(PnlRisDiff);
        m_labels << label;
        grid->addWidget(label, row, 0);
        for (int k = 0; k < 3; ++k) {
            if (!r.edits[k])
                continue;
            auto* e = new controls::TCVCurrencyEdit(PnlRisDiff);
            e->setObjectName(QString::fromLatin1(r.edits[k]));
            e->SetText(L("0,00"));
            grid->addWidget(e, row, k + 1);
            // Example: EdtImpAvanzoAmm1 has k = 1, so it sits in grid column 2 and goes to slot 5.
            Parametri19[r.slot[k]] = e;
            if (k > 0)
                m_following << e;
        }
        ++row;
    }
    // The same object as slot 0, not a further edit; it is the one parameter entered as a
    // percentage, limited to 0 to 100.
    EdtPercentuale = Parametri19.at(0);
    EdtPercentuale->SetPercentage(true);
    EdtPercentuale->SetMinValue(0);
    EdtPercentuale->SetMaxValue(100);
    auto* buttons = new QHBoxLayout;
    BtnOk = TrCaption(new QPushButton(PnlRisDiff), QT_TR_NOOP("Conferma"), tr);
    BtnOk->setObjectName(L("BtnOk"));
    BtnOk->setAutoDefault(false);
    BtnCancella = TrCaption(new QPushButton(PnlRisDiff), QT_TR_NOOP("Annulla"), tr);
    BtnCancella->setObjectName(L("BtnCancella"));
    BtnCancella->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancella);
    // After the seven parameter rows, row is 8, so the buttons go below them across all four
    // columns.
    grid->addLayout(buttons, row, 0, 1, 4);
    PnlRisDiff->hide();
    Parametri->addWidget(PnlRisDiff);
    Parametri->addStretch();

    // A change of choice toggles two buttons, one off and one on; acting only on the one switched
    // on runs RGStampaClick once per change.
    for (int i = 0; i < 2; ++i)
        connect(RGStampa->ItemButton(i), &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RGStampaClick();
        });
    // the buttons ask for the parameters first; "Conferma" prints
    disconnect(BtnAnteprima, &QPushButton::clicked, this, nullptr);
    disconnect(BtnStampa, &QPushButton::clicked, this, nullptr);
    connect(BtnAnteprima, &QPushButton::clicked, this, [this] { ChiediParametri(false); });
    connect(BtnStampa, &QPushButton::clicked, this, [this] { ChiediParametri(true); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnCancella, &QPushButton::clicked, this, [this] { Annulla(); });
    // the template editor prints with the parameters already stored, without the panel
    disconnect(BtnModReport, &QPushButton::clicked, this, nullptr);
    connect(BtnModReport, &QPushButton::clicked, this, [this] {
        if (Esercizio().isEmpty())
            return;
        // Raised only for the length of the ModificaReport call, so that a print started from it
        // skips SalvaParametri.
        m_designer = true;
        ModificaReport();
        m_designer = false;
    });
    // Comes last because it writes to the radio buttons, the check box, the panel's buttons and
    // the row labels, which must exist by then. A call from the base constructor would not reach
    // this class's override.
    retranslateUi();
}

TFormStampaQuadEqBil::~TFormStampaQuadEqBil()
{
    // The queries are children of the form and still exist here: Qt deletes children in the
    // QObject destructor, which runs after this body.
    ChiudiViste();
    CFEquilBil->close();
    CFAnno->close();
}

void TFormStampaQuadEqBil::ShowForm(const QString& caption, const QString& user)
{
    TFormStampaQuadEqBil form;
    form.Setup(caption, user);
    form.Apri();
    form.exec();
}

void TFormStampaQuadEqBil::Apri()
{
    FrQuadroConsuntivo->MostraStatoBilancio(2);
    CFAnno->close();
    CFAnno->open();
    bool ok = false;
    // The default is the year after the approved one: an option of 2024 proposes 2025. A missing
    // or non-numeric option leaves the year empty, and then neither the panel nor the print goes
    // ahead.
    const qint64 approved = print::PrintOptions().option(L("ANNOAPPBIL")).value_or(QString()).trimmed().toLongLong(&ok);
    DBLKEser->SetLookupValue(ok ? QString::number(approved + 1) : QString());
    RGStampaClick();
}

// An empty result means no year is chosen; the methods that start a print test for it before doing
// anything else.
QString TFormStampaQuadEqBil::Esercizio() const { return DBLKEser->LookupValue().trimmed(); }

bool TFormStampaQuadEqBil::Pluriennale() const { return RGStampa->ItemIndex() == 1; }

QString TFormStampaQuadEqBil::TemplateName() const { return L(Pluriennale() ? kTemplate : kTemplateComp); }

void TFormStampaQuadEqBil::RGStampaClick()
{
    // the following years' edits keep their values while hidden: they are stored unchanged
    for (QWidget* w : m_following)
        w->setVisible(Pluriennale());
    RefreshCustom();
}

// Locks the choices while the panel is open, so that the year whose parameters are on screen is
// still the one stored and printed. Conferma and Annulla unlock them.
void TFormStampaQuadEqBil::AbilitaScelte(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{BtnAnteprima, BtnStampa, RGStanzAss, ChkVar, RGStampa, DBLKEser})
        w->setEnabled(on);
}

// Only opens the panel and returns: true means that it is shown, not that anything was printed.
// The wanted output waits in m_toPrinter until Conferma reads it.
bool TFormStampaQuadEqBil::ChiediParametri(bool toPrinter)
{
    const QString year = Esercizio();
    if (year.isEmpty())
        return false;
    m_toPrinter = toPrinter;
    const qint64 y = year.toLongLong();
    EserComp->setText(QString::number(y));
    EserPlur1->setText(QString::number(y + 1));
    EserPlur2->setText(QString::number(y + 2));
    PnlRisDiff->show();
    AbilitaScelte(false);
    CaricaParametri();
    return true;
}

void TFormStampaQuadEqBil::CaricaParametri()
{
    CFEquilBil->close();
    CFEquilBil->paramByName(L("ESER")).setAsInteger(Esercizio().toLongLong());
    CFEquilBil->open();
    // a year without parameters starts from nothing, not from the year shown before
    for (const ParamRow& r : kRows)
        for (int k = 0; k < 3; ++k) {
            if (!r.edits[k])
                continue;
            // No row, no such column and a null value all end as zero, so every edit is
            // overwritten on each load.
            TField* f = CFEquilBil->isEmpty() ? nullptr : CFEquilBil->findField(L(r.columns[k]));
            Parametri19.at(r.slot[k])->SetAmount(Amount::fromCents(f && !f->isNull() ? f->value().toLongLong() : 0));
        }
}

bool TFormStampaQuadEqBil::SalvaParametri()
{
    // The arguments are the year, the 19 edits and the session code, so slot n travels as args[n +
    // 1]: slot 7 is args[8]. The edits of hidden years are sent too.
    QStringList args{Esercizio()};
    for (controls::TCVCurrencyEdit* e : Parametri19)
        args << e->GetText().trimmed();
    args << GetSessionCode();
    return CallStoredFunction(BudgetProc(), L("PkContStampa"), L("fnCFEquilBilUpd"), args);
}

bool TFormStampaQuadEqBil::Conferma()
{
    PnlRisDiff->hide();
    AbilitaScelte(true);
    // Redraws at once without the panel, rather than waiting for the event loop, which the print
    // below holds up.
    repaint();
    // InviaStampa stores the panel's values only while this flag is set, so it must cover the
    // whole print or preview call and be cleared afterwards.
    m_confirming = true;
    const bool printed = m_toPrinter ? Stampa() : Anteprima();
    m_confirming = false;
    // Reads the row again after the server may have changed it; ESER is still bound from
    // CaricaParametri. This happens whether or not the print succeeded.
    CFEquilBil->close();
    CFEquilBil->open();
    return printed;
}

// Typed values are dropped without being stored; the next ChiediParametri loads the stored ones
// over them.
void TFormStampaQuadEqBil::Annulla()
{
    PnlRisDiff->hide();
    AbilitaScelte(true);
}

void TFormStampaQuadEqBil::Abbandona()
{
    if (Esercizio().isEmpty())
        return;
    Annulla();
    RGStampa->SetItemIndex(0);
    // Called directly because a radio button that is already checked emits no toggled signal.
    RGStampaClick();
}

void TFormStampaQuadEqBil::ChiudiViste()
{
    for (TCVOraQuery* q : {VwPRNEquilBilSub, VwPRNEquilBilST, VwPRNEquilBilDiff})
        q->close();
}

bool TFormStampaQuadEqBil::PreparaViste(PrintData& data)
{
    // The two "?" entries are output places: after the call, args 4 and 5 hold the names of the
    // two views. The order of the list is that of the function's parameters.
    QStringList args{Esercizio(), RGStanzAss->GetValue(), ChkVar->isChecked() ? L("S") : L("N"), GetSessionCode(), L("?"), L("?")};
    // The queries of the previous print are closed before the server is asked for new views.
    ChiudiViste();
    Stampe()->close();
    if (!CallStoredFunction(BudgetProc(), L("pkContStampa"), L("fnVwPRNEquilBil"), args))
        return false;
    const QString v1 = args.value(4).trimmed(), v2 = args.value(5).trimmed();
    // an empty or odd view name never reaches a query
    if (!IsSqlIdentifier(v1) || !IsSqlIdentifier(v2))
        return false;
    data.view = v1;
    data.keyFields = L("ID");
    data.orderFields = L("ORD");
    // ORD divides the first view: rows below 80 are the main table, those from 80 on go to
    // VwPRNEquilBilSub, and those from 110 on also feed the differences.
    data.filterSql = L("ORD < 80");
    data.languageColumns = {L("DESCR")};
    data.printLanguageVersions = true;
    data.amountColumns = {L("NESER1"), L("NESER2"), L("NESER3")};
    // A view name cannot be a bind variable, so it is joined into the text; that is why both names
    // must pass IsSqlIdentifier first.
    VwPRNEquilBilSub->setSql(L("SELECT * FROM ") + v1 + L(" WHERE ORD >= 80 ORDER BY ORD"));
    VwPRNEquilBilSub->setLanguageFields(InstallazioneBilingue() ? QStringList{L("DESCR")} : QStringList());
    VwPRNEquilBilST->setSql(L("SELECT * FROM ") + v2);
    // Takes the row with ORD 110 and subtracts every later one, for each year. With 1000 at ORD
    // 110, 300 at 111 and 200 at 120, DIFF1 is 500. SUM passes over null amounts.
    VwPRNEquilBilDiff->setSql(L("SELECT SUM(CASE WHEN ORD = 110 THEN NESER1 ELSE -NESER1 END) AS DIFF1, "
                                "SUM(CASE WHEN ORD = 110 THEN NESER2 ELSE -NESER2 END) AS DIFF2, "
                                "SUM(CASE WHEN ORD = 110 THEN NESER3 ELSE -NESER3 END) AS DIFF3 FROM ") +
                              v1 + L(" WHERE ORD >= 110"));
    for (const QString& a : data.amountColumns)
        VwPRNEquilBilSub->setColumnType(a, FieldType::Amount);
    for (const char* a : {"DIFF1", "DIFF2", "DIFF3"})
        VwPRNEquilBilDiff->setColumnType(L(a), FieldType::Amount);
    // The second view is read with the same parameter columns as CFEQUILBIL; the null entries of
    // the percentage row are skipped.
    for (const ParamRow& r : kRows)
        for (const char* c : r.columns)
            if (c)
                VwPRNEquilBilST->setColumnType(L(c), FieldType::Amount);
    for (TCVOraQuery* q : {VwPRNEquilBilSub, VwPRNEquilBilST, VwPRNEquilBilDiff})
        q->open();
    // Only the second group of rows is handled here; for the main rows the request goes through
    // data.printLanguageVersions.
    if (InstallazioneBilingue())
        VersioniDiStampa(VwPRNEquilBilSub, {L("DESCR")});
    return true;
}

bool TFormStampaQuadEqBil::InviaStampa()
{
    if (Esercizio().isEmpty())
        return false;
    // a confirmed panel is stored first; the designer (or any other way in) prints what is stored
    if (m_confirming && !m_designer && !SalvaParametri())
        return false;
    // From here on, an early return has to hide the wait frame and close the views first.
    forms::ShowWaitFrame(fcStatusBarDown, 2);
    PrintData data;
    data.templateFile = TemplateName();
    if (!PreparaViste(data)) {
        forms::HideWaitFrame();
        ChiudiViste();
        return false;
    }
    // Whether there is data is judged by the second view alone: without a row there the print
    // stops, even if the table view has rows.
    if (VwPRNEquilBilST->isEmpty()) {
        forms::HideWaitFrame();
        ChiudiViste();
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, corvan::BtnOk);
        return false;
    }
    // These are locals and data keeps only their addresses, so they must stay in scope until
    // EseguiReport returns. The queries behind them are closed only after that.
    report::DataSetPipeline sub(L("DbReportSub"), VwPRNEquilBilSub), foot(L("DbPiePagina"), VwPRNEquilBilST),
        diff(L("DbReportDiff"), VwPRNEquilBilDiff);
    data.otherPipelines = {&sub, &foot, &diff};
    const bool printed = EseguiReport(data);
    ChiudiViste();
    return printed;
}

void TFormStampaQuadEqBil::PreparaTemplate(report::ReportDefinition& report, const PrintData& data)
{
    Q_UNUSED(data);
    const qint64 year = Esercizio().toLongLong();
    const bool all = Pluriennale();
    // A std::function rather than auto, because the lambda calls itself for nested reports.
    std::function<void(report::ReportDefinition&)> years = [&](report::ReportDefinition& r) {
        for (report::Band* b : r.allBands())
            for (report::Component& c : b->components) {
                for (const char* prefix : {"ppLblEser", "ppLblEserSub"}) {
                    for (int k = 0; k < 3; ++k) {
                        // The suffix is empty for the budget year, then 1 and 2. For 2025,
                        // ppLblEser shows 2025 and ppLblEserSub2 shows 2027; when the year is
                        // printed alone, the labels ending in 1 and 2 are blanked.
                        const QString name = L(prefix) + (k ? QString::number(k) : QString());
                        if (c.name.compare(name, Qt::CaseInsensitive) == 0) {
                            c.text = k == 0 || all ? QString::number(year + k) : QString();
                        }
                    }
                }
                // Labels inside a subreport are not among the bands of the outer report, so each
                // nested definition is walked as well.
                if (c.kind == report::ComponentKind::SubReport && c.sub)
                    years(*c.sub);
            }
    };
    years(report);
}

void TFormStampaQuadEqBil::retranslateUi()
{
    TBudgetPrintForm::retranslateUi();
    RGStanzAss->ItemButton(0)->setText(tr("Stanziato"));
    RGStanzAss->ItemButton(1)->setText(tr("Assestato"));
    RGStampa->ItemButton(0)->setText(tr("Competenza"));
    RGStampa->ItemButton(1)->setText(tr("Pluriennale"));
    RGStampa->setToolTip(tr("Tipo di stampa"));
    ChkVar->setText(tr("Variazioni non esecutive"));
    BtnOk->setToolTip(tr("Conferma stampa"));
    BtnCancella->setToolTip(tr("Annulla stampa"));
    // The constructor added one label per row of kRows, in table order, so the same index finds
    // the caption.
    for (int i = 0; i < m_labels.size(); ++i)
        m_labels.at(i)->setText(tr(kRows[i].caption));
}

} // namespace corvan::budget
