/*
 * Prints the VAT registers and the purchase and sales protocols: the user picks register, section,
 * print type and period, and a run turns them into a report. Choice handlers end in
 * choicesChanged, which asks the server which periods may be chosen, while m_filling holds that
 * back during programmatic changes. Anteprima and Stampa go through InviaStampa and
 * StampaRegistro, which has PreparaDati obtain a server-built view, opens the detail and summary
 * data sets on it and feeds them to the layout. A definitive register is frozen by RegistraPagine
 * only after its output succeeded. View names collect in m_views and are dropped by closeData,
 * after the data sets reading them are closed.
 */
#include "invoices/FrmStampaRegistriIVA.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/SharedSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "invoices/DMIva.h"
#include "invoices/FrmDMStampeIva.h"
#include "invoices/VatPrintCommon.h"
#include "invoices/VatSettlementPrint.h"
#include "invoices/VatTableForms.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "print/FormTemplates.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "values/TextHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace corvan::invoices {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

const QString kPackage = QStringLiteral("pkStampeIVA");
const char* const kCover = "CopRegistroIVA.rtm";

// Set through SetDriver; while it is non-empty, ShowForm hands the prepared form to it instead of
// running the modal loop.
TFormStampaRegistriIVA::Driver g_driver;

// a / b rounded to the unit, halves away from zero, for integer SQL expressions (b > 0): the same
// result on both engines, whose integer division truncates.
QString RoundDiv(const QString& a, const QString& b)
{
    // Adding half the divisor before truncation does the rounding: 25 by 10 gives (50 + 10) / 20 =
    // 3, 24 by 10 gives 58 / 20 = 2. The negative branch negates first, so -25 gives -3. Both
    // operands are pasted several times, hence the brackets around them, and the outer brackets
    // let callers add or subtract the result.
    return L("(CASE WHEN (%1) >= 0 THEN (2 * (%1) + (%2)) / (2 * (%2)) ELSE -((2 * -(%1) + (%2)) / (2 * (%2))) END)").arg(a, b);
}

// A percentage or rate column in millionths of the unit: 100 % is 1000000.
QString Millionths(const QString& column) { return L("CAST(ROUND(COALESCE(%1, 0) * 10000) AS BIGINT)").arg(column); }

// An empty list gives an empty text, so callers add the separating comma only when there are
// columns.
QString Joined(const QStringList& columns, const QString& prefix = QString())
{
    QStringList out;
    for (const QString& c : columns)
        out << prefix + c;
    return out.join(L(", "));
}

// The summary by rate code of the purchase or sales lines of `source` (columns keys..., CODALIQ,
// DESIVA, VOCEIVA, IMPONIBILE, IMPOSTA, FLINDET, PERCINDET, and the `maxed` ones), grouped by `keys`:
// per rate the deductible share (the whole amounts for a rate without non-deductible lines; a 100 %
// non-deductible rate keeps them whole and is flagged "S"), and for a rate partly non-deductible a
// second line with the non-deductible share, flagged "S". Each share is rounded to the cent once
// summed. Ordered by rate code and flag, or (`byFlag`, for a layout grouped on the flag alone) by flag
// and rate code.
QString RatesSummarySql(const QString& source, const QStringList& keys, const QStringList& maxed, const QString& extra = QString(),
                        bool byFlag = false)
{
    // The trailing comma lets the keys be spliced in front of CODALIQ in the SELECT, GROUP BY and
    // ORDER BY lists alike; without keys the statement groups on the rate code alone.
    const QString k = keys.isEmpty() ? QString() : Joined(keys) + L(", ");
    // These columns are not in the GROUP BY, so they have to be aggregated; MAX carries through a
    // text that is the same for the whole group, such as the description of a period.
    QString m;
    for (const QString& c : maxed)
        m += L(", MAX(") + c + L(") AS ") + c;
    const QString lines = L("(SELECT l.*, CASE WHEN l.FLINDET = 'S' AND l.PCT <> 1000000 THEN 1000000 - l.PCT ELSE 1000000 END AS FACTOR FROM "
                            "(SELECT s.*, ") +
                          Millionths(L("s.PERCINDET")) + L(" AS PCT FROM (") + source + L(") s) l) x");
    // SIMP and STAX are still amounts times a million here. A rate flagged non-deductible at 100 %
    // gets "S" in this half and is left out of the other one, so it is not counted twice.
    const QString deductible =
        L("SELECT ") + k +
        L("CODALIQ, CASE WHEN MAX(CASE WHEN FLINDET = 'S' THEN 1 ELSE 0 END) = 1 AND MAX(PCT) >= 1000000 THEN 'S' ELSE 'N' END AS FLINDET, "
          "CAST(SUM(IMPONIBILE * FACTOR) AS BIGINT) AS SIMP, CAST(SUM(IMPOSTA * FACTOR) AS BIGINT) AS STAX, MAX(DESIVA) AS DESIVA, "
          "MAX(VOCEIVA) AS VOCEIVA") +
        m + L(" FROM ") + lines + L(" GROUP BY ") + k + L("CODALIQ");
    // The strict bounds on PCT keep out 0 %, which has no non-deductible share, and 100 %, which
    // the first half already returns whole. A line of 10000 at 40 % adds 6000 to the first half
    // and 4000 to this one.
    const QString nonDeductible = L("SELECT ") + k +
                                  L("CODALIQ, 'S' AS FLINDET, CAST(SUM(IMPONIBILE * PCT) AS BIGINT) AS SIMP, CAST(SUM(IMPOSTA * PCT) AS BIGINT) AS STAX, "
                                    "MAX(DESIVA) AS DESIVA, MAX(VOCEIVA) AS VOCEIVA") +
                                  m + L(" FROM ") + lines + L(" WHERE FLINDET = 'S' AND PCT > 0 AND PCT < 1000000 GROUP BY ") + k + L("CODALIQ");
    // The division comes after the sum, so cents are not lost line by line: three lines of 33 at
    // 60 % sum to 59.4 and give 59, where rounding each one to 20 would give 60.
    const QString imp = RoundDiv(L("SIMP"), L("1000000")), tax = RoundDiv(L("STAX"), L("1000000"));
    // TOTIMPIMP adds the two rounded amounts instead of rounding their sum, so the total agrees
    // with the figures printed beside it.
    return L("SELECT ") + k + L("CODALIQ, FLINDET, ") + imp + L(" AS IMPONIBILE, ") + tax + L(" AS IMPOSTA, ") + imp + L(" + ") + tax +
           L(" AS TOTIMPIMP, DESIVA, VOCEIVA") + (maxed.isEmpty() ? QString() : L(", ") + Joined(maxed)) + extra + L(" FROM (") + deductible +
           L(" UNION ") + nonDeductible + L(") q ORDER BY ") + k + (byFlag ? L("FLINDET, CODALIQ") : L("CODALIQ, FLINDET"));
}

// The takings of `source` (keys..., VOCEIVA, DESIVA, IMPLORDO) by rate: taxable = gross / ((100 + rate)
// / 100) rounded to the cent, tax = gross - taxable.
QString TakingsSummarySql(const QString& source, const QStringList& keys, const QString& extra = QString())
{
    // As in RatesSummarySql, the keys carry their own trailing comma and vanish when the summary
    // covers all sections together.
    const QString k = keys.isEmpty() ? QString() : Joined(keys) + L(", ");
    const QString rate = Millionths(L("VOCEIVA"));
    // With both sides in millionths the division stays in integers: a gross of 12200 at 22 % is
    // 12200 * 1000000 / 1220000 = 10000. The tax is then taken as the difference, 2200, so taxable
    // and tax add up to the gross whatever the rounding did.
    const QString taxable = RoundDiv(L("GROSS * 1000000"), L("1000000 + ") + rate);
    return L("SELECT ") + k + L("VOCEIVA, DESIVA, GROSS AS IMPLORDO, ") + taxable + L(" AS IMPONIBILE, GROSS - ") + taxable +
           L(" AS IMPOSTA, GROSS AS TOTIMPIMP") + extra + L(" FROM (SELECT ") + k +
           L("VOCEIVA, DESIVA, CAST(COALESCE(SUM(IMPLORDO), 0) AS BIGINT) AS GROSS FROM (") + source + L(") s GROUP BY ") + k +
           L("VOCEIVA, DESIVA) g ORDER BY ") + k + L("VOCEIVA, DESIVA");
}

// Runs one of the generated summaries on a reusable query, which is closed first because the SQL
// changes from run to run. The values bind by position to the parameters :P1, :P2 and so on, so
// their order must follow the numbering in the text.
void OpenSummary(TCVOraQuery* q, const QString& sql, const QVariantList& values = {})
{
    q->close();
    q->setLanguageFields({L("DESIVA")});
    TypeVatAmounts(q);
    q->setSql(sql);
    for (int i = 0; i < values.size(); ++i)
        q->paramByName(QStringLiteral("P%1").arg(i + 1)).setValue(values[i]);
    q->open();
}

} // namespace

// Returns the driver that was in place, so that a caller can put it back when done.
TFormStampaRegistriIVA::Driver TFormStampaRegistriIVA::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

// Runs the whole life of the form. The data modules are declared before the form and so are
// destroyed after it, which the form's destructor needs since it closes data sets of TDMStampeIva.
// FormShow is called by hand, so the fields are filled on both paths; the driver path never enters
// exec and therefore ends with an explicit done.
void TFormStampaRegistriIVA::ShowForm(const QString& caption, const QString& user)
{
    TDMStampeIva data(SharedSession());
    TDMIva iva(SharedSession());
    TFormStampaRegistriIVA form(&data);
    form.Setup(caption, user);
    form.FormShow();
    if (g_driver) {
        g_driver(form);
        form.done(QDialog::Rejected);
    } else {
        form.exec();
    }
}

// Builds the widgets in code, then the queries, then the connections. Connecting last means that
// nothing done while building reaches the handlers; the initial values are set later by FormShow.
TFormStampaRegistriIVA::TFormStampaRegistriIVA(TDMStampeIva* data, QWidget* parent) : TVatPrintForm(data, "FormStampaRegistriIVA", parent)
{
    QVBoxLayout* root = Root();

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    EdtEsercizio = AddVatYearBox(this, left);
    RGRegProt = TrCaption(new controls::TCVRadioGroup(this), QT_TR_NOOP("Registri\\Protocolli"), tr);
    RGRegProt->setObjectName(L("RGRegProt"));
    // Values holds the codes that GetValue returns, and retranslateUi sets the captions
    // separately. The two lists pair up by position, so a change of order in one must be made in
    // the other; the same holds for the two groups below.
    RGRegProt->Values = {L("R"), L("A"), L("V")};
    left->addWidget(RGRegProt);
    RgRegistri = TrCaption(new controls::TCVRadioGroup(this), QT_TR_NOOP(" Registri "), tr);
    RgRegistri->setObjectName(L("RgRegistri"));
    RgRegistri->Values = {L("A"), L("V"), L("C")};
    left->addWidget(RgRegistri);
    RGTipoStampa = TrCaption(new controls::TCVRadioGroup(this), QT_TR_NOOP(" Tipo Stampa "), tr);
    RGTipoStampa->setObjectName(L("RGTipoStampa"));
    RGTipoStampa->Values = {L("P"), L("B"), L("R")};
    left->addWidget(RGTipoStampa);
    body->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* regBox = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Registro "), tr);
    auto* rg = new QGridLayout(regBox);
    rg->addWidget(TrCaption(new QLabel(regBox), QT_TR_NOOP("Numero"), tr), 0, 0);
    EdtNumReg = CodeEdit(regBox, "EdtNumReg", L("999999999"));
    rg->addWidget(EdtNumReg, 0, 1);
    // The combo shows register descriptions and carries the register number as item data; the
    // number box beside it is the one the rest of the form reads.
    DBLkpDesReg = new QComboBox(regBox);
    DBLkpDesReg->setObjectName(L("DBLkpDesReg"));
    DBLkpDesReg->setMinimumWidth(DBLkpDesReg->fontMetrics().averageCharWidth() * 40);
    rg->addWidget(DBLkpDesReg, 0, 2);
    ChkAllSez = TrCaption(new QCheckBox(regBox), QT_TR_NOOP("Tutti"), tr);
    ChkAllSez->setObjectName(L("ChkAllSez"));
    rg->addWidget(TrCaption(new QLabel(regBox), QT_TR_NOOP("Sezionale"), tr), 1, 0);
    EdtSezIVA = new controls::TCVEdit(regBox);
    EdtSezIVA->setObjectName(L("EdtSezIVA"));
    EdtSezIVA->setMaxLength(9);
    rg->addWidget(EdtSezIVA, 1, 1);
    LkpSezIVA = new QComboBox(regBox);
    LkpSezIVA->setObjectName(L("LkpSezIVA"));
    rg->addWidget(LkpSezIVA, 1, 2);
    rg->addWidget(ChkAllSez, 1, 3);
    right->addWidget(regBox);

    // Both the month and the quarter group are built; FormShow and the server's mask decide which
    // is shown, and periodButtons which one counts.
    AddVatPeriodGroups(this, GBMese, RG, GBTrimestre, RB);
    right->addWidget(GBMese);
    right->addWidget(GBTrimestre);
    CBCumMesi = TrCaption(new QCheckBox(this), QT_TR_NOOP("Cumulativo dei mesi precedenti"), tr);
    CBCumMesi->setObjectName(L("CBCumMesi"));
    right->addWidget(CBCumMesi);
    body->addLayout(right, 1);
    root->addLayout(body, 1);

    // This call fills the button pointers, so it has to come before the tooltip and the
    // connections that use them.
    addCommands({{&BtnAnteprima, "BtnAnteprima", QT_TR_NOOP("Anteprima")},
                 {&BtnStampa, "BtnStampa", QT_TR_NOOP("Stampa")},
                 {&BtnAbbandona, "BtnAbbandona", QT_TR_NOOP("Abbandona")},
                 {&BtnAnnulla, "BtnAnnulla", QT_TR_NOOP("Annulla Ultimo Periodo Definitivo")},
                 {&BtnCopertina, "BtnCopertina", QT_TR_NOOP("Copertina")},
                 {&BtnEsci, "BtnEsci", QT_TR_NOOP("Esci")}},
                tr);
    SetTrCaption(BtnCopertina, QT_TR_NOOP("Stampa copertina"), tr, CaptionRole::ToolTip);

    // The summary queries start without SQL, as their text depends on the view of each run and is
    // set in PreparaDati. They belong to the form but work on the data module's session.
    for (auto [q, name] : {std::pair{&QRiepilogo, "QRiepilogo"}, std::pair{&QRiepilogoCum, "QRiepilogoCum"},
                           std::pair{&QRiepFinale, "QRiepFinale"}, std::pair{&QtotaliProt, "QtotaliProt"}}) {
        *q = new TCVOraQuery(m_data->Session(), QString(), this);
        (*q)->setObjectName(L(name));
    }

    connect(EdtEsercizio, &QComboBox::currentIndexChanged, this, &TFormStampaRegistriIVA::choicesChanged);
    connect(RGRegProt, &controls::TCVRadioGroup::OnChange, this, &TFormStampaRegistriIVA::regProtChanged);
    connect(RgRegistri, &controls::TCVRadioGroup::OnChange, this, &TFormStampaRegistriIVA::registriChanged);
    connect(RGTipoStampa, &controls::TCVRadioGroup::OnChange, this, &TFormStampaRegistriIVA::tipoStampaChanged);
    connect(ChkAllSez, &QCheckBox::toggled, this, &TFormStampaRegistriIVA::allSezChanged);
    // the description chosen writes its number, a number typed shows its description
    connect(DBLkpDesReg, &QComboBox::activated, this, [this] { EdtNumReg->SetText(DBLkpDesReg->currentData().toString()); });
    // The number box is the master: its change selects the description, reloads the sections of
    // that register and asks for the periods again. An unknown number gives index -1 and clears
    // the combo. The combo itself is connected through activated, which fires on a user's choice
    // and not on setCurrentIndex, so the two do not chase each other.
    connect(EdtNumReg, &QLineEdit::textChanged, this, [this] {
        if (m_filling)
            return;
        const QString number = EdtNumReg->GetText().trimmed();
        DBLkpDesReg->setCurrentIndex(DBLkpDesReg->findData(number));
        if (m_data->CiRegIva->active() && !number.isEmpty())
            m_data->CiRegIva->locate(L("NUMREG"), number.toLongLong());
        fillSections();
        choicesChanged();
    });
    // The index is used directly in m_sectionCodes, which fillSections fills in step with the
    // combo's items.
    connect(LkpSezIVA, &QComboBox::activated, this, [this](int i) {
        if (i >= 0 && i < m_sectionCodes.size())
            EdtSezIVA->SetText(m_sectionCodes[i]);
    });
    // An unknown code gives -1, which deselects the description; IdSezIva then returns nothing and
    // CampiValidi refuses the print.
    connect(EdtSezIVA, &QLineEdit::textChanged, this, [this] {
        if (m_filling)
            return;
        LkpSezIVA->setCurrentIndex(int(m_sectionCodes.indexOf(EdtSezIVA->GetText().trimmed())));
        choicesChanged();
    });
    connect(BtnAnteprima, &QPushButton::clicked, this, &TFormStampaRegistriIVA::Anteprima);
    connect(BtnStampa, &QPushButton::clicked, this, &TFormStampaRegistriIVA::Stampa);
    connect(BtnAbbandona, &QPushButton::clicked, this, &TFormStampaRegistriIVA::Reimposta);
    connect(BtnAnnulla, &QPushButton::clicked, this, &TFormStampaRegistriIVA::AnnullaUltimoPeriodo);
    connect(BtnCopertina, &QPushButton::clicked, this, &TFormStampaRegistriIVA::StampaCopertina);
    connect(BtnEsci, &QPushButton::clicked, this, &QDialog::reject);
    retranslateUi();
}

// Covers a form destroyed without passing through done; after done it does nothing, since
// closeData runs once.
TFormStampaRegistriIVA::~TFormStampaRegistriIVA() { closeData(); }

// Also called at the end of the constructor, so the texts are set in one place. The captions
// follow the order of the Values lists, and months and quarters are numbered from 1 while the
// button lists start at 0.
void TFormStampaRegistriIVA::retranslateUi()
{
    RetranslateCaptions(this);
    RGRegProt->SetItems({tr("Registri"), tr("Prot. Acquisti"), tr("Prot. Vendite")});
    RgRegistri->SetItems({tr("Acquisti"), tr("Vendite"), tr("Corrispettivi")});
    RGTipoStampa->SetItems({tr("Prova"), tr("Definitivi"), tr("Ristampa")});
    for (int i = 0; i < 12; ++i)
        RG[i]->setText(VatMonthCaption(i + 1));
    for (int i = 0; i < 4; ++i)
        RB[i]->setText(VatQuarterCaption(i + 1));
    showUser();
}

// Loads the years, registers, layouts and the settlement periodicity, then resets the choices. It
// must run before the form is used, since the constructor opens no data.
void TFormStampaRegistriIVA::FormShow()
{
    m_filling = true;
    m_data->CFAnno->open();
    FillVatYears(EdtEsercizio, m_data->CFAnno);
    {
        // The signals are blocked because registriChanged reloads the registers without looking at
        // m_filling. The kind must be set before fillRegisters, which passes it to the query.
        const QSignalBlocker a(RGRegProt), b(RgRegistri);
        RGRegProt->SetValue(L("R"));
        RgRegistri->SetValue(L("A"));
    }
    m_filling = false;
    fillRegisters();
    CaricaTemplate();
    // With "M" or "T" one group is shown and the other hidden; with any other value both start
    // hidden, and periodButtons then relies on what the mask has shown.
    m_periodicity = print::PrintOptions().option(L("FLLIQIVA")).value_or(QString()).trimmed().toUpper();
    GBTrimestre->setVisible(m_periodicity == QLatin1String("T"));
    GBMese->setVisible(m_periodicity == QLatin1String("M"));
    Reimposta();
    m_pageList.clear();
    forms::HideWaitFrame();
}

void TFormStampaRegistriIVA::CaricaTemplate()
{
    // the layouts of the three prints; each run reads its template again
    const QChar language = PrintLanguage();
    m_regTemplate = print::LoadFormTemplate(this, L("RptRegIVAAcVe.rtm"), language, false);
    m_corrTemplate = print::LoadFormTemplate(this, L("RptRegistroIVACorr.rtm"), language, false);
    m_protTemplate = print::LoadFormTemplate(this, L("RptRegistroIVA.rtm"), language, false);
}

// Reloads the registers of the chosen kind and drops the previous number, which belongs to the old
// kind. The sections are emptied with it, since no register is named any more.
void TFormStampaRegistriIVA::fillRegisters()
{
    m_filling = true;
    TCVOraQuery* q = m_data->CiRegIva;
    q->close();
    q->paramByName(L("FLACVEN")).setValue(TipoRegistro());
    q->open();
    DBLkpDesReg->clear();
    for (q->first(); !q->eof(); q->next())
        DBLkpDesReg->addItem(q->languageDisplayText(q->fieldByName(L("DESREG"))->asString()), q->fieldByName(L("NUMREG"))->asString());
    // Adding the first item to an empty combo selects it, so the selection is cleared to avoid
    // showing a register that the number box does not name.
    DBLkpDesReg->setCurrentIndex(-1);
    EdtNumReg->SetText(QString());
    // The flag is a plain switch and not a counter: fillSections sets and clears it itself, so it
    // is released before that call. It must also be off for the proposal below, whose text change
    // loads the sections and the periods.
    m_filling = false;
    fillSections();
    // the register of a kind the body keeps only one of is proposed
    if (q->recordCount() == 1) {
        q->first();
        EdtNumReg->SetText(q->fieldByName(L("NUMREG"))->asString());
    }
}

// Reloads the sections of the current register and keeps m_sectionCodes parallel to the combo:
// entry i of one belongs to item i of the other. Without a valid register both stay empty.
void TFormStampaRegistriIVA::fillSections()
{
    m_filling = true;
    LkpSezIVA->clear();
    m_sectionCodes.clear();
    TCVOraQuery* s = m_data->CfSezionali;
    s->close();
    // Besides testing for a register, IdRegIva places CiRegIva on its row before the sections are
    // opened.
    if (!IdRegIva().isEmpty()) {
        s->open();
        for (s->first(); !s->eof(); s->next()) {
            LkpSezIVA->addItem(s->languageDisplayText(s->fieldByName(L("DESSEZ"))->asString()), s->fieldByName(L("IDSEZIVA"))->asString());
            m_sectionCodes << s->fieldByName(L("CODAERARIA"))->asString().trimmed();
        }
    }
    // The code typed before the reload is looked up again, so a section that also exists in the
    // new list stays selected.
    LkpSezIVA->setCurrentIndex(int(m_sectionCodes.indexOf(EdtSezIVA->GetText().trimmed())));
    m_filling = false;
}

// Puts the form back to its starting choices: current year, registers, purchases, trial print, all
// sections. It serves both FormShow and the Abbandona button.
void TFormStampaRegistriIVA::Reimposta()
{
    m_filling = true;
    ChooseCurrentYear(EdtEsercizio);
    EdtSezIVA->SetText(QString());
    {
        // The three groups change together, so their handlers are held back and called below once
        // the values are consistent.
        const QSignalBlocker a(RGRegProt), b(RgRegistri), c(RGTipoStampa);
        RGRegProt->SetValue(L("R"));
        RgRegistri->SetValue(L("A"));
        RGTipoStampa->SetValue(L("P"));
    }
    // Released before fillRegisters, which sets and clears the same flag and needs it off to
    // propose a single register.
    m_filling = false;
    fillRegisters();
    regProtChanged();
    // A box that is already checked emits no signal, hence the explicit call after it, which
    // disables the section fields in either case.
    ChkAllSez->setChecked(true);
    allSezChanged();
    tipoStampaChanged();
}

QString TFormStampaRegistriIVA::RegProt() const { return RGRegProt->GetValue(); }
QString TFormStampaRegistriIVA::TipoRegistro() const { return RgRegistri->GetValue(); }
QString TFormStampaRegistriIVA::PrintType() const { return RGTipoStampa->GetValue(); }
bool TFormStampaRegistriIVA::Cumulativo() const { return CBCumMesi->isChecked(); }

// Returns the internal id of the register whose number is typed, or an empty text if the number is
// missing or unknown. Although const, it moves the cursor of CiRegIva to that register.
QString TFormStampaRegistriIVA::IdRegIva() const
{
    const QString number = EdtNumReg->GetText().trimmed();
    TCVOraQuery* q = m_data->CiRegIva;
    if (number.isEmpty() || !q->active() || !q->locate(L("NUMREG"), number.toLongLong()))
        return QString();
    return q->fieldByName(L("IDREGIVA"))->asString();
}

// An empty result means either all sections or a code that was not found; a caller that must tell
// them apart also checks ChkAllSez, as CampiValidi does.
QString TFormStampaRegistriIVA::IdSezIva() const
{
    if (ChkAllSez->isChecked())
        return QString();
    const int i = int(m_sectionCodes.indexOf(EdtSezIVA->GetText().trimmed()));
    // The test for an empty code keeps a blank box from matching a section whose own code is
    // blank.
    return i >= 0 && !EdtSezIVA->GetText().trimmed().isEmpty() ? LkpSezIVA->itemData(i).toString() : QString();
}

// The buttons of the body's periodicity (option FLLIQIVA); without the option, those of the group the
// server's mask showed, as the server then takes the register's own.
const QList<QRadioButton*>* TFormStampaRegistriIVA::periodButtons() const
{
    auto* self = const_cast<TFormStampaRegistriIVA*>(this);
    // isVisibleTo tells whether the group would show if the form did, so the answer holds even
    // before the form is on the screen, as when a driver runs it.
    if (m_periodicity == QLatin1String("M") || (m_periodicity != QLatin1String("T") && GBMese->isVisibleTo(self)))
        return &RG;
    if (m_periodicity == QLatin1String("T") || GBTrimestre->isVisibleTo(self))
        return &RB;
    return nullptr;
}

// The position counts from 1 and is empty when no group applies, which CampiValidi takes as a
// missing field.
QString TFormStampaRegistriIVA::GetPeriodo() const
{
    const QList<QRadioButton*>* buttons = periodButtons();
    return buttons ? CheckedPosition(*buttons) : QString();
}

// The period as printed in the headings. A quarter's caption is cut at its opening bracket, which
// can leave a blank at the end; ImpostaIntestazioni trims it.
QString TFormStampaRegistriIVA::PeriodCaption() const
{
    const int n = GetPeriodo().toInt();
    if (n <= 0)
        return QString();
    if (periodButtons() == &RG)
        return RG[n - 1]->text();
    const QString quarter = RB[n - 1]->text();
    const qsizetype open = quarter.indexOf(QLatin1Char('('));
    return open < 0 ? quarter : quarter.left(open);
}

// Tells whether the choices are complete enough to ask the server. Protocols need just the year; a
// register also needs all sections or a section that was found. A missing register is handled in
// AggiornaPeriodi.
bool TFormStampaRegistriIVA::PeriodiAggiornabili() const
{
    if (Year().isEmpty())
        return false;
    return RegProt() != QLatin1String("R") || ChkAllSez->isChecked() || !IdSezIva().isEmpty();
}

// Asks the server which periods can be chosen for the current selection and applies the returned
// mask to the period buttons. The closing "?" in the arguments is the output place: the call
// writes the mask there and it is read back from the last element.
void TFormStampaRegistriIVA::AggiornaPeriodi()
{
    QString mask;
    const QString kind = RegProt();
    QStringList args;
    QString function;
    if (kind != QLatin1String("R")) {
        function = L("fnMskFrmRegProtFatt");
        args << kind << Year() << PrintType() << GetSessionCode() << L("?");
    } else if (IdRegIva().isEmpty()) {
        // no register of the kind named yet: nothing to ask, and "Campi Mancanti" until one is
        return;
    } else {
        // The two register functions take their arguments in different orders: takings pass the
        // year before the section, invoices the section before the year. An empty section stands
        // for all of them.
        if (TipoRegistro() == QLatin1String("C")) {
            function = L("fnMskFrmCorrisp");
            args << IdRegIva() << Year() << IdSezIva() << PrintType() << GetSessionCode() << L("?");
        } else {
            function = L("fnMskFrmRegFatt");
            args << IdRegIva() << IdSezIva() << Year() << PrintType() << GetSessionCode() << L("?");
        }
    }
    // If the call fails the mask stays empty and is applied all the same, so the periods of the
    // previous choice do not remain on offer.
    if (!function.isEmpty() && CallStoredFunction(SharedProc(), kPackage, function, args))
        mask = args.last().trimmed();
    ApplyVatPeriodMask(mask, GBMese, RG, GBTrimestre, RB);
}

// The common end of the choice handlers. Leaving early while m_filling is set spares a server call
// for a selection that is only half written.
void TFormStampaRegistriIVA::choicesChanged()
{
    if (m_filling)
        return;
    if (PeriodiAggiornabili())
        AggiornaPeriodi();
}

// Switches between registers and protocols. A protocol covers no single register or section, so
// those fields are emptied as well as disabled; otherwise their old values would still be read by
// IdRegIva, IdSezIva and Cumulativo.
void TFormStampaRegistriIVA::regProtChanged()
{
    const bool registers = RegProt() == QLatin1String("R");
    m_filling = true;
    if (!registers) {
        EdtNumReg->SetText(QString());
        DBLkpDesReg->setCurrentIndex(-1);
        ChkAllSez->setChecked(true);
        CBCumMesi->setChecked(false);
        EdtSezIVA->SetText(QString());
    }
    m_filling = false;
    for (QWidget* w : std::initializer_list<QWidget*>{EdtNumReg, DBLkpDesReg, RgRegistri, ChkAllSez})
        w->setEnabled(registers);
    allSezChanged();
    // The cumulative option belongs to the reprint of a register alone. It depends on two groups,
    // so tipoStampaChanged applies the same condition when the other one changes.
    CBCumMesi->setEnabled(registers && PrintType() == QLatin1String("R"));
    if (!registers)
        fillSections();
    choicesChanged();
}

// The register list depends on the kind, so it is reloaded before the periods are asked for.
void TFormStampaRegistriIVA::registriChanged()
{
    fillRegisters();
    choicesChanged();
}

void TFormStampaRegistriIVA::allSezChanged()
{
    const bool all = ChkAllSez->isChecked();
    // Clearing the code would fire its own handler, so the flag is raised and the periods are
    // asked for once, at the end.
    if (all) {
        m_filling = true;
        EdtSezIVA->SetText(QString());
        LkpSezIVA->setCurrentIndex(-1);
        m_filling = false;
    }
    EdtSezIVA->setEnabled(!all);
    LkpSezIVA->setEnabled(!all);
    choicesChanged();
}

void TFormStampaRegistriIVA::tipoStampaChanged()
{
    const QString type = PrintType();
    // a definitive register goes to the printer or to a file, never to the screen alone
    BtnAnteprima->setEnabled(type != QLatin1String("B"));
    const bool cumulative = type == QLatin1String("R") && RegProt() == QLatin1String("R");
    CBCumMesi->setEnabled(cumulative);
    // Disabling the box is not enough: Cumulativo reads the check mark even then, and it decides
    // the layout, the SQL and the page numbering.
    if (!cumulative)
        CBCumMesi->setChecked(false);
    choicesChanged();
}

// The precondition of every register or protocol print: a year, a period in a visible group and,
// for registers, a known register with all sections or a known one.
bool TFormStampaRegistriIVA::CampiValidi() const
{
    if (Year().isEmpty() || GetPeriodo().isEmpty())
        return false;
    // a period the server's mask did not show (its call failed) is none to print
    auto* self = const_cast<TFormStampaRegistriIVA*>(this);
    if (!GBMese->isVisibleTo(self) && !GBTrimestre->isVisibleTo(self))
        return false;
    if (RegProt() == QLatin1String("R"))
        return (ChkAllSez->isChecked() || !IdSezIva().isEmpty()) && !IdRegIva().isEmpty();
    return true;
}

bool TFormStampaRegistriIVA::Anteprima()
{
    // The button is disabled for a definitive print, but the method can also be called directly,
    // so the rule is enforced here too.
    if (PrintType() == QLatin1String("B"))
        return false;
    if (!CampiValidi()) {
        ShowMsgDlg(AppMessageCaption, tr("Campi Mancanti"), IconWarning, BtnOk);
        return false;
    }
    return InviaStampa(Device::Screen);
}

// Validates first, so the question about freezing is asked only for a print that can go ahead; any
// answer but yes stops before data is staged.
bool TFormStampaRegistriIVA::Stampa()
{
    if (!CampiValidi()) {
        ShowMsgDlg(AppMessageCaption, tr("Campi Mancanti"), IconWarning, BtnOk);
        return false;
    }
    if (PrintType() == QLatin1String("B") &&
        ShowMsgDlg(AppMessageCaption,
                   tr("Questa operazione congelerà il registro allo stato attuale.\nLe fatture inserite successivamente non verranno "
                      "considerate\nper il mese bollato. Si e sicuri di voler procedere?"),
                   IconWarning, BtnSi | BtnNo) != ResultYes)
        return false;
    return InviaStampa(Device::Printer);
}

// Selects the layout by kind and by the cumulative choice. Its fields must match the data sets
// PreparaDati opens under the same conditions.
QString TFormStampaRegistriIVA::templateName() const
{
    if (RegProt() != QLatin1String("R"))
        return L("RptRegistroIVA.rtm");
    if (TipoRegistro() == QLatin1String("C"))
        return Cumulativo() ? L("RptRegistroIVACorrCum.rtm") : L("RptRegistroIVACorr.rtm");
    return Cumulativo() ? L("RptRegIVAAcVeCum.rtm") : L("RptRegIVAAcVe.rtm");
}

// Wraps a run with the wait cursor and wait frame and clears the session's staged rows afterwards,
// also when the run failed. The device is remembered because StampaCopertina follows the last one
// used.
bool TFormStampaRegistriIVA::InviaStampa(Device device)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_device = device;
    m_hasDevice = true;
    forms::ShowWaitFrame(fcStatusBarDown, forms::WaitPrinting);
    const bool printed = StampaRegistro(templateName(), device);
    forms::HideWaitFrame();
    // whatever the run staged under the session goes, printed or not
    QStringList args{GetSessionCode()};
    CallStoredFunction(SharedProc(), kPackage, L("fnDelRegIvaSes"), args);
    QApplication::restoreOverrideCursor();
    return printed;
}

// Prepares data and layout, runs the report, sends it and, for a definitive register, records it.
// Failures fall through to the closing steps instead of returning, so the data sets are closed and
// the periods refreshed on each path. The result is true if the document was sent and any
// recording succeeded, or if an empty period was stamped.
bool TFormStampaRegistriIVA::StampaRegistro(const QString& file, Device device)
{
    const bool registers = RegProt() == QLatin1String("R");
    const bool definitive = PrintType() == QLatin1String("B");
    m_pageList.clear();
    m_lastDocument.reset();
    bool printed = false;
    std::shared_ptr<report::Document> doc;
    std::shared_ptr<report::ReportDefinition> t;
    if (PreparaDati())
        t = print::LoadFormTemplate(this, file, PrintLanguage(), false);
    if (t) {
        if (registers) {
            // the final and progressive summaries need every section
            if (t->summary)
                t->summary->visible = ChkAllSez->isChecked();
            (TipoRegistro() == QLatin1String("C") ? m_corrTemplate : m_regTemplate) = t;
        } else {
            m_protTemplate = t;
        }
        ImpostaIntestazioni(*t);
        print::ApplicaFormatoValuta(*t);
        // A data set that is not open gets the same message as an empty one, but the offer to
        // stamp the period needs it open. On that path m_pageList is empty, so RegistraPagine
        // records no pages and goes straight to the freeze.
        if (!m_data->CFTestata->active() || m_data->CFTestata->isEmpty()) {
            forms::HideWaitFrame();
            ShowMsgDlg(t->title, tr("Dati non trovati"), IconWarning, BtnOk);
            // a period without operations has nothing to print, yet only the period after the last
            // stamped one can be stamped: unless the user stamps it as empty, it holds back the year
            if (definitive && registers && m_data->CFTestata->active() &&
                ShowMsgDlg(t->title, tr("Nel periodo non ci sono operazioni da registrare.\nBollare il periodo come privo di operazioni?"), IconWarning,
                           BtnSi | BtnNo) == ResultYes)
                printed = RegistraPagine();
        } else {
            report::ReportRunner runner(t);
            report::DataSetPipeline main(L("DBTestata"), m_data->CFTestata), summary(L("DBRiepilogo"), QRiepilogo),
                progressiveSection(L("DBRiepilogoCum"), QRiepilogoCum), final(L("DBRiepFinale"), QRiepFinale),
                progressive(L("DBProgressivo"), m_data->CFDettaglio), totals(L("DBTotaliProt"), QtotaliProt);
            // The header rows drive the report; the pipelines added below are matched to the
            // layout by the names given to them, and protocols have just the section totals.
            runner.setPipeline(&main);
            if (registers) {
                for (report::DataSetPipeline* p : {&summary, &progressiveSection, &final, &progressive})
                    runner.setPipeline(p);
                // each section runs on from the last page recorded for it
                runner.setFirstPageNumber(L("GrpSezionale"), [this](const report::Value& key) { return GetPaginaIniziale(key.toText()) + 1; });
            } else {
                runner.setPipeline(&totals);
            }
            report::RunResult r = runner.run();
            // Running the report moves the cursor, so it goes back to the first row.
            m_data->CFTestata->first();
            if (!r) {
                ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
            } else {
                doc = r.document;
                if (registers) {
                    // Collects the last page of each section for RegistraPagine. lastPage is an
                    // index into the pages, while number is the printed page, which already
                    // includes the starting offset. Section 12 ending on page 41 gives an entry
                    // starting "12|41|", followed by description and code.
                    for (const report::GroupPages& g : doc->groupPages) {
                        if (g.group.compare(L("GrpSezionale"), Qt::CaseInsensitive) != 0)
                            continue;
                        const QString id = g.key.toText();
                        QString des, code;
                        if (m_data->CFTestata->locate(L("IDSEZIVA"), id.toLongLong())) {
                            des = m_data->CFTestata->languageDisplayText(m_data->CFTestata->fieldByName(L("DESSEZ"))->asString());
                            code = m_data->CFTestata->fieldByName(L("CODAERARIA"))->asString();
                        }
                        const QString entry = QStringList{id, QString::number(doc->pages[size_t(g.lastPage)].number), des, code}.join(QLatin1Char('|'));
                        if (!m_pageList.contains(entry))
                            m_pageList << entry;
                    }
                    m_data->CFTestata->first();
                }
            }
        }
    }
    if (doc) {
        // The document and a copy of its page list are kept, since the working list is cleared at
        // the end of the run.
        m_lastDocument = doc;
        m_lastPageList = m_pageList;
        // For trial prints and reprints the wait frame goes before the document is sent; a
        // definitive run keeps it until InviaStampa removes it, as the recording still follows.
        if (!definitive)
            forms::HideWaitFrame();
        printed = SendVatReport(this, device == Device::Printer, doc);
        // the period is frozen and its pages recorded only once it really went to the printer or a file
        if (printed && definitive && registers && !RegistraPagine())
            printed = false;
    }
    closeSummaries();
    m_pageList.clear();
    // Run after every register print, because a definitive one changes which periods the server
    // allows next.
    if (registers)
        AggiornaPeriodi();
    return printed;
}

// Has the server build the view for the current choices, then opens the header table, the
// summaries and the progressive totals on it. Returns false when the view cannot be had or the
// header cannot be opened; StampaRegistro then loads no layout.
bool TFormStampaRegistriIVA::PreparaDati()
{
    const QString kind = RegProt();
    const QString section = IdSezIva();
    const bool cumulative = Cumulativo();
    const QString cum = cumulative ? L("S") : L("N");
    closeSummaries();
    m_printView.clear();
    QStringList args;
    QString function;
    // Each function has its own argument order, so the lists are not interchangeable; the last
    // place receives the name of the view.
    if (kind != QLatin1String("R")) {
        function = L("fnVwPrnRegProtFatt");
        args << kind << Year() << GetPeriodo() << PrintType() << GetSessionCode() << L("?");
    } else if (TipoRegistro() == QLatin1String("C")) {
        function = L("fnVwPrnCorrisp");
        args << IdRegIva() << Year() << GetPeriodo() << section << PrintType() << cum << GetSessionCode() << L("?");
    } else {
        function = L("fnVwPrnRegFatt");
        args << IdRegIva() << section << Year() << GetPeriodo() << PrintType() << cum << GetSessionCode() << L("?");
    }
    if (!CallStoredFunction(SharedProc(), kPackage, function, args))
        return false;
    const QString view = args.last().trimmed();
    // The name is pasted into SQL text, where a parameter cannot stand for a table, so anything
    // but a plain identifier ends the run here.
    if (!IsSqlIdentifier(view))
        return false;
    // Noted before anything is opened on it, so that closeData drops the view even if a later step
    // fails.
    m_views << view;
    m_printView = view;

    TCVOraTable* t = m_data->CFTestata;
    t->close();
    if (kind != QLatin1String("R")) {
        // The same table object serves registers and protocols, so the filter left by an earlier
        // register run has to be removed.
        t->setFilterSql(QString());
        QtotaliProt->close();
        TypeVatAmounts(QtotaliProt);
        // a cancelled protocol counts in its own total, not in the section's
        QtotaliProt->setSql(L("SELECT IDSEZIVA, CAST(COALESCE(SUM(CASE WHEN COALESCE(DTAANN, '') = '' THEN IMPONIBILE ELSE 0 END), 0) AS BIGINT) "
                              "AS SUMIMPONIBILE, CAST(COALESCE(SUM(CASE WHEN COALESCE(DTAANN, '') = '' THEN IMPOSTA ELSE 0 END), 0) AS BIGINT) "
                              "AS SUMIMPOSTA FROM ") +
                            view + L(" GROUP BY IDSEZIVA ORDER BY IDSEZIVA"));
        QtotaliProt->open();
        return OpenVatView(t, view, L("DESSEZ;IDSEZIVA;NUMPROT"), L("ESER"), {L("DESSEZ"), L("TIPO"), L("DESIVA"), L("MOTIVAZANN")});
    }

    const bool takings = TipoRegistro() == QLatin1String("C");
    if (takings) {
        const QString source = L("SELECT IDSEZIVA, PERIODO, VOCEIVA, DESIVA, IMPLORDO FROM ") + view;
        // A cumulative print has one summary per section and period, a normal one per section.
        const QStringList keys = cumulative ? QStringList{L("IDSEZIVA"), L("PERIODO")} : QStringList{L("IDSEZIVA")};
        OpenSummary(QRiepilogo, TakingsSummarySql(source, keys));
        // Running totals: each section and period is joined to all lines of that section up to
        // that period, so the row for period 3 sums periods 1, 2 and 3.
        if (cumulative)
            OpenSummary(QRiepilogoCum,
                        TakingsSummarySql(L("SELECT k.IDSEZIVA, k.PERIODO, v.VOCEIVA, v.DESIVA, v.IMPLORDO FROM (SELECT DISTINCT IDSEZIVA, PERIODO FROM ") +
                                              view + L(") k JOIN ") + view + L(" v ON v.IDSEZIVA = k.IDSEZIVA AND v.PERIODO <= k.PERIODO"),
                                          keys));
        // The final summary spans all sections, and in a cumulative print just the chosen period.
        // The constant column C gives all its rows the same value. The takings source has no
        // condition of its own, so this one opens with WHERE, while the invoice source below
        // already has one and continues with AND.
        OpenSummary(QRiepFinale,
                    TakingsSummarySql(source + (cumulative ? L(" WHERE PERIODO = :P1") : QString()), {}, L(", 'COST' AS C")),
                    cumulative ? QVariantList{GetPeriodo().toInt()} : QVariantList{});
    } else {
        const QString cols = L("CODALIQ, DESIVA, VOCEIVA, IMPONIBILE, IMPOSTA, FLINDET, PERCINDET");
        // The condition on FLRILIVA is repeated in the header table's filter further down; the two
        // must stay alike or the summaries would not match the lines printed above them.
        const QString source = L("SELECT IDSEZIVA, PERIODO, DESPERIODO, ") + cols + L(" FROM ") + view + L(" WHERE FLRILIVA = 'S'");
        if (cumulative) {
            // The period's description goes in as a maxed column, since the rows are grouped on
            // the period's code.
            OpenSummary(QRiepilogo, RatesSummarySql(source, {L("IDSEZIVA"), L("PERIODO")}, {L("DESPERIODO")}));
            OpenSummary(QRiepilogoCum, RatesSummarySql(L("SELECT k.IDSEZIVA, k.PERIODO, v.CODALIQ, v.DESIVA, v.VOCEIVA, v.IMPONIBILE, v.IMPOSTA, "
                                                         "v.FLINDET, v.PERCINDET FROM (SELECT DISTINCT IDSEZIVA, PERIODO FROM ") +
                                                           view + L(" WHERE FLRILIVA = 'S') k JOIN ") + view +
                                                           L(" v ON v.IDSEZIVA = k.IDSEZIVA AND v.PERIODO <= k.PERIODO WHERE v.FLRILIVA = 'S'"),
                                                       {L("IDSEZIVA"), L("PERIODO")}, {}));
        } else {
            OpenSummary(QRiepilogo, RatesSummarySql(source, {L("IDSEZIVA")}, {}));
        }
        // the final summary's layout groups on the flag only: all deductible rates first
        OpenSummary(QRiepFinale, RatesSummarySql(source + (cumulative ? L(" AND PERIODO = :P1") : QString()), {}, {}, L(", 'COST' AS C"), true),
                    cumulative ? QVariantList{GetPeriodo().toInt()} : QVariantList{});
    }

    t->setFilterSql(takings ? QString() : L("FLRILIVA = 'S'"));
    // The section comes right after its code in the order, so its rows stay together:
    // StampaRegistro starts the page numbers and collects the last pages by section group. A
    // cumulative print adds the period as the next level.
    const QString order = takings ? (cumulative ? L("CODAERARIA;IDSEZIVA;PERIODO;DATA;NUMCORR") : L("CODAERARIA;IDSEZIVA;DATA;NUMCORR"))
                                  : (cumulative ? L("CODAERARIA;IDSEZIVA;PERIODO;NUMREGDEF;DTAPAG;NUMPROT") : L("CODAERARIA;IDSEZIVA;NUMREGDEF;DTAPAG;NUMPROT"));
    const QStringList languages = takings ? QStringList{L("DESSEZ"), L("DESPERIODO"), L("TIPO"), L("DESCORR"), L("DESIVA")}
                                          : QStringList{L("DESSEZ"), L("DESPERIODO"), L("TIPO"), L("DESIVA")};
    if (!OpenVatView(t, view, order, L("ESER"), languages))
        return false;

    // the progressive totals of the year by rate
    QStringList progr{GetPeriodo(), Year(), PrintType(), GetSessionCode(), L("?")};
    // These totals are an addition: if the call fails or returns no usable name, CFDettaglio stays
    // closed and the register is still printed.
    if (CallStoredFunction(SharedProc(), kPackage, L("fnProgrIva"), progr)) {
        const QString pview = progr.last().trimmed();
        if (IsSqlIdentifier(pview)) {
            m_views << pview;
            TCVOraTable* d = m_data->CFDettaglio;
            d->close();
            // The rows are picked by the register id bound below, so the table must not follow a
            // master as well.
            d->setMasterSource(nullptr);
            d->setLanguageFields({L("DESIVA")});
            TypeVatAmounts(d);
            d->setTableName(pview);
            d->setOrderFields(L("IDALIQ"));
            d->setKeyFields(L("IDALIQ"));
            d->setFilterSql(L("IDREGIVA = :IDREGIVA"));
            d->paramByName(L("IDREGIVA")).setValue(IdRegIva().toLongLong());
            d->open();
        }
    }
    return true;
}

// Writes year, period and title into the labels the layout has. The year is appended to the page
// label's own text, so this must run once per loaded layout: a second pass would print it twice.
// StampaRegistro loads a new one for each run.
void TFormStampaRegistriIVA::ImpostaIntestazioni(report::ReportDefinition& r) const
{
    SetVatHeading(r, PrintLanguage());
    // The layouts do not all have the same labels, so a missing name is skipped.
    const auto set = [&r](const QString& name, const QString& text) {
        if (report::Component* c = r.component(name))
            c->text = text;
    };
    const QString period = PeriodCaption();
    for (const char* name : {"ppLblAnno", "ppLblAnno1", "ppLblAnno2", "ppLblAnno3", "ppLblAnno4"})
        set(L(name), Year());
    for (const char* name : {"ppLblPeriodo", "ppLblPeriodo1", "ppLblPeriodo2", "ppLblPeriodo3"})
        set(L(name), period.trimmed());
    if (report::Component* c = r.component(L("ppLblProva")))
        c->visible = PrintType() == QLatin1String("P");
    const QString title = RegProt() == QLatin1String("A")   ? tr("Protocollo acquisti per sezionale")
                          : RegProt() == QLatin1String("V") ? tr("Protocollo vendite per sezionale")
                                                            : DBLkpDesReg->currentText();
    for (const char* name : {"ppLblTitolo", "ppLblTitolo1", "ppLblTitolo2", "ppLblTitolo3"})
        set(L(name), title);
    // the page number of a register runs on with the year: "Pagina 38/2029"
    if (RegProt() == QLatin1String("R"))
        if (report::Component* c = r.component(L("ppPagina")))
            c->text += L("/") + Year();
}

// Returns the last page recorded for the section in the period before the chosen one; the caller
// adds 1. For period 3 it looks up period 2, and a recorded 37 makes the print start at 38. It
// gives 0, so page 1, for the first period of the year, a cumulative print, a key that is not a
// number or a period with nothing recorded.
int TFormStampaRegistriIVA::GetPaginaIniziale(const QString& idSezIva) const
{
    if (Cumulativo())
        return 0;
    const int period = GetPeriodo().toInt();
    bool ok = false;
    const qint64 section = idSezIva.trimmed().toLongLong(&ok);
    if (!ok || period <= 1)
        return 0;
    TCVOraQuery* q = m_data->CiRegIvaNumPag;
    q->close();
    q->paramByName(L("IdSezIva")).setValue(section);
    q->paramByName(L("Eser")).setValue(Year().toInt());
    q->paramByName(L("Periodo")).setValue(period - 1);
    q->open();
    const int page = q->isEmpty() ? 0 : q->fieldByName(L("NUMPAG"))->asString().toInt();
    q->close();
    return page;
}

// Stores the last page of a section under the chosen year and period, where GetPaginaIniziale
// finds it when the next period is printed.
bool TFormStampaRegistriIVA::InserisciNumPag(const QString& idSezIva, int page)
{
    QStringList args{Year(), GetPeriodo(), idSezIva, QString::number(page), GetSessionCode()};
    return CallStoredFunction(SharedProc(), kPackage, L("fnCIRegIvaNumPagIns"), args);
}

// Records the pages first and freezes the period last, stopping at the first failure so that a
// period is not frozen with pages missing. Only the first two parts of an entry are used, so a bar
// inside the description does no harm.
bool TFormStampaRegistriIVA::RegistraPagine()
{
    for (const QString& entry : m_pageList) {
        const QStringList parts = entry.split(QLatin1Char('|'));
        if (parts.size() < 2 || !InserisciNumPag(parts[0], parts[1].toInt()))
            return false;
    }
    // the period frozen and its pages recorded together
    QStringList args{GetSessionCode()};
    return CallStoredFunction(SharedProc(), kPackage, L("fnStpRegIvaDef"), args);
}

// The period chosen on the form is not sent: the call gets year, register and session only. The
// periods are asked for again whatever the outcome, as an annulled one may be open once more.
bool TFormStampaRegistriIVA::AnnullaUltimoPeriodo()
{
    if (ShowMsgDlg(AppMessageCaption,
                   tr("Questa operazione annullerà il registro definitivo delle fatture\nper l'ultimo mese bollato.\nSi e sicuri di voler procedere?"),
                   IconWarning, BtnSi | BtnNo) != ResultYes)
        return false;
    QStringList args{Year().trimmed(), IdRegIva(), GetSessionCode()};
    const bool ok = CallStoredFunction(SharedProc(), kPackage, L("fnStpIvaAnnul"), args);
    AggiornaPeriodi();
    return ok;
}

// Prints the cover from labels alone, without PreparaDati or a period. It goes where the last
// register run went: to the screen after a preview, otherwise through SendVatReport.
bool TFormStampaRegistriIVA::StampaCopertina()
{
    // the cover is the same in every language: always the Italian folder's
    std::shared_ptr<report::ReportDefinition> t = print::LoadFormTemplate(this, L(kCover), QLatin1Char('0'), false);
    if (!t)
        return false;
    SetVatHeading(*t, PrintLanguage());
    if (report::Component* c = t->component(L("ppLblAnno")))
        c->text = Year();
    if (report::Component* c = t->component(L("ppLblDtaLavoro")))
        c->text = CurrentWorkDate().toString(L("dd/MM/yyyy"));
    // The layout names a pipeline but the cover has no rows, so an empty one with that name is
    // supplied for the runner.
    report::MemoryPipeline none(t->pipeline, {});
    report::ReportRunner runner(t);
    runner.setPipeline(&none);
    report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
        return false;
    }
    m_lastCover = r.document;
    // before any run the cover is shown on the screen
    if (!m_hasDevice || m_device == Device::Screen) {
        report::showPreview(r.document, this);
        return true;
    }
    return SendVatReport(this, true, r.document);
}

// Closes everything that reads the print views, header and progressive tables included.
// PreparaDati calls it before building new ones and closeData before dropping them.
void TFormStampaRegistriIVA::closeSummaries()
{
    for (TCVOraDataSet* d : std::initializer_list<TCVOraDataSet*>{QRiepilogo, QRiepilogoCum, QRiepFinale, QtotaliProt, m_data->CFDettaglio,
                                                                   m_data->CFTestata})
        d->close();
}

// Reached from both done and the destructor, so a flag makes the second call return at once. The
// data sets are closed before the views are dropped, since they read from them.
void TFormStampaRegistriIVA::closeData()
{
    if (m_closed)
        return;
    m_closed = true;
    closeSummaries();
    // the settlement's rows the session may have left
    QStringList args{GetSessionCode()};
    CallStoredFunction(SharedProc(), kPackage, L("fnDelLiqIvaSes"), args);
    for (TCVOraDataSet* d : std::initializer_list<TCVOraDataSet*>{m_data->CFAnno, m_data->CiRegIva, m_data->CfSezionali})
        d->close();
    for (const QString& view : m_views)
        print::EliminaVista(SharedProc(), view);
    m_views.clear();
    m_pageList.clear();
    m_data->CloseAll();
}

// QDialog brings accept, reject and closing the window here, so the data is released whichever way
// the user leaves.
void TFormStampaRegistriIVA::done(int result)
{
    closeData();
    QDialog::done(result);
}

} // namespace corvan::invoices
