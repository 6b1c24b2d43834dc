#include "invoices/FrmStampaLiqIVA.h"

#include "core/base/Formats.h"
#include "core/base/MsgDlg.h"
#include "core/base/TextHelpers.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FrmLookUp.h"
#include "invoices/FrmDMStampeIva.h"
#include "invoices/VatPrintCommon.h"
#include "invoices/VatTableForms.h"
#include "platform/report/DataSetPipeline.h"
#include "platform/report/Pipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Render.h"
#include "print/FormTemplates.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace corvan::invoices {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

const QString kPackage = QStringLiteral("pkStampeIVA");
const char* const kCover = "CopLiqIVA.rtm";

TFormStampaLiqIVA::Driver g_driver;

// The rows of a data set that satisfy `keep`, copied into a pipeline of their own.
std::unique_ptr<report::MemoryPipeline> CopyRows(const QString& name, TDataSet* d, const std::function<bool(TDataSet&)>& keep)
{
    report::DataSetPipeline source(QString(), d);
    std::vector<report::MemoryPipeline::Field> fields;
    for (int i = 0; i < source.fieldCount(); ++i)
        fields.push_back({source.fieldName(i), source.fieldType(i)});
    auto out = std::make_unique<report::MemoryPipeline>(name, fields);
    for (bool more = source.first(); more; more = source.next()) {
        if (!keep(*d))
            continue;
        std::vector<report::Value> row;
        for (int i = 0; i < source.fieldCount(); ++i)
            row.push_back(source.value(i));
        out->addRow(std::move(row));
    }
    d->first();
    return out;
}

QString PercentText(const controls::TCVCurrencyEdit* e) { return controls::TCVCurrencyEdit::PlainNumber(e->GetValue4()); }

} // namespace

TFormStampaLiqIVA::Driver TFormStampaLiqIVA::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

void TFormStampaLiqIVA::ShowForm(const QString& caption, const QString& user)
{
    TDMStampeIva data(VatSession());
    TFormStampaLiqIVA form(&data);
    form.Setup(caption, user);
    form.FormShow();
    if (g_driver) {
        g_driver(form);
        form.done(QDialog::Rejected);
    } else {
        form.exec();
    }
}

TFormStampaLiqIVA::TFormStampaLiqIVA(TDMStampeIva* data, QWidget* parent) : QDialog(parent), m_data(data)
{
    setObjectName(L("FormStampaLiqIVA"));
    auto* root = new QVBoxLayout(this);

    const VatFormTop top = AddVatFormTop(this, root);
    ToolBar = top.toolBar;
    FrmFramLang1 = top.language;
    StatusInfo = top.status;

    const auto button = [this](QPushButton*& b, const char* name, const char* caption, QWidget* parent) {
        b = TrCaption(new QPushButton(parent), caption, tr);
        b->setObjectName(L(name));
        b->setAutoDefault(false);
        return b;
    };
    const auto label = [](QLabel*& l, const char* name, QWidget* parent) {
        l = new QLabel(parent);
        l->setObjectName(L(name));
        return l;
    };

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* yearBox = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Esercizio "), tr);
    EdtEsercizio = new QComboBox(yearBox);
    EdtEsercizio->setObjectName(L("EdtEsercizio"));
    (new QHBoxLayout(yearBox))->addWidget(EdtEsercizio);
    left->addWidget(yearBox);

    RGTipoLiq = TrCaption(new controls::TCVRadioGroup(this), QT_TR_NOOP("Tipo Liquidazione"), tr);
    RGTipoLiq->setObjectName(L("RGTipoLiq"));
    RGTipoLiq->Values = {L("R"), L("S"), L("C")};
    left->addWidget(RGTipoLiq);
    RGTipoStampa = TrCaption(new controls::TCVRadioGroup(this), QT_TR_NOOP("Tipo Stampa"), tr);
    RGTipoStampa->setObjectName(L("RGTipoStampa"));
    RGTipoStampa->Values = {L("P"), L("B"), L("R")};
    left->addWidget(RGTipoStampa);

    AddVatPeriodGroups(this, GBMese, RG, GBTrimestre, RB);
    left->addWidget(GBMese);
    left->addWidget(GBTrimestre);
    body->addLayout(left);

    auto* right = new QVBoxLayout;
    GBRegistri = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Registri "), tr);
    GBRegistri->setObjectName(L("GBRegistri"));
    auto* regs = new QGridLayout(GBRegistri);
    const struct {
        controls::TCVEdit** edit;
        QComboBox** combo;
        const char *editName, *comboName, *caption;
        TDataSource* source;
        TCVOraQuery* query;
    } registers[] = {
        {&EdtNumRegA, &DBLkpDesRegA, "EdtNumRegA", "DBLkpDesRegA", QT_TR_NOOP("Acquisti"), m_data->DsCIRegIvaA, m_data->CIREGIVAA},
        {&EdtNumRegV, &DBLkpDesRegV, "EdtNumRegV", "DBLkpDesRegV", QT_TR_NOOP("Vendite"), m_data->DsCiRegIvaV, m_data->CIREGIVAV},
        {&EdtNumRegC, &DBLkpDesRegC, "EdtNumRegC", "DBLkpDesRegC", QT_TR_NOOP("Corrispettivi"), m_data->DsCiRegIvaC, m_data->CIREGIVAC},
    };
    int row = 0;
    for (const auto& r : registers) {
        regs->addWidget(TrCaption(new QLabel(GBRegistri), r.caption, tr), row, 0);
        auto* e = *r.edit = CodeEdit(GBRegistri, r.editName, L("999999999"));
        e->SetLookupSource(r.source);
        e->SetLookupField(L("NUMREG"));
        e->EnabledValidation = true;
        e->SetValidateOnChange(true);
        auto* c = *r.combo = new QComboBox(GBRegistri);
        c->setObjectName(L(r.comboName));
        c->setMinimumWidth(c->fontMetrics().averageCharWidth() * 40);
        regs->addWidget(e, row, 1);
        regs->addWidget(c, row, 2);
        ++row;
        TCVOraQuery* query = r.query;
        // the description chosen writes its number; a number typed shows its description
        connect(c, &QComboBox::activated, this, [e, c] { e->SetText(c->currentData().toString()); });
        connect(e, &QLineEdit::textChanged, this, [this, e, c, query] {
            const int i = c->findData(e->GetText().trimmed());
            c->setCurrentIndex(i);
            if (i >= 0 && query->active())
                query->locate(L("NUMREG"), e->GetText().trimmed().toLongLong());
            // the periods a kind of print may take depend on the registers
            if (Kind() == QLatin1String("R") && !Year().isEmpty())
                CaricaPeriodi();
        });
    }
    right->addWidget(GBRegistri);

    auto* pay = TrCaption(new QGroupBox(this), QT_TR_NOOP("Versamento"), tr);
    auto* pg = new QGridLayout(pay);
    pg->addWidget(TrCaption(new QLabel(pay), QT_TR_NOOP("Data"), tr), 0, 0);
    DataVersamento = new controls::TCVDBDateTime(pay);
    DataVersamento->setObjectName(L("DataVersamento"));
    pg->addWidget(DataVersamento, 0, 1);
    LblBanca = LookUpLink(pay, "LblBanca", QT_TR_NOOP("Banca"), tr);
    pg->addWidget(LblBanca, 1, 0);
    pg->addWidget(label(LblDesBanca, "LblDesBanca", pay), 1, 1);
    pg->addWidget(label(LblCodAbi, "LblCodAbi", pay), 1, 2);
    pg->addWidget(label(LblNazione, "LblNazione", pay), 1, 3);
    pg->addWidget(button(BtnCancBanca, "BtnCancBanca", QT_TR_NOOP("X"), pay), 1, 4);
    LblAgenzia = LookUpLink(pay, "LblAgenzia", QT_TR_NOOP("Agenzia"), tr);
    pg->addWidget(LblAgenzia, 2, 0);
    pg->addWidget(label(LblDesAgenzia, "LblDesAgenzia", pay), 2, 1);
    pg->addWidget(label(LblCodCab, "LblCodCab", pay), 2, 2);
    pg->addWidget(label(LblCodBic, "LblCodBic", pay), 2, 3);
    pg->addWidget(button(BtnCancAgenzia, "BtnCancAgenzia", QT_TR_NOOP("X"), pay), 2, 4);
    EdtIdAgenzia = new controls::TCVEdit(pay);
    EdtIdAgenzia->setObjectName(L("EdtIdAgenzia"));
    EdtIdAgenzia->hide();
    SetTrCaption(BtnCancBanca, QT_TR_NOOP("Cancella la banca"), tr, CaptionRole::ToolTip);
    SetTrCaption(BtnCancAgenzia, QT_TR_NOOP("Cancella l'agenzia"), tr, CaptionRole::ToolTip);
    right->addWidget(pay);

    auto* gen = TrCaption(new QGroupBox(this), QT_TR_NOOP("Generali"), tr);
    auto* gg = new QGridLayout(gen);
    const auto amount = [&](controls::TCVCurrencyEdit*& e, const char* name, const char* caption, int r) {
        gg->addWidget(TrCaption(new QLabel(gen), caption, tr), r, 0);
        e = new controls::TCVCurrencyEdit(gen);
        e->setObjectName(L(name));
        gg->addWidget(e, r, 1);
    };
    amount(EdtAccVers, "EdtAccVers", QT_TR_NOOP("Acconto versato/Rimborso richiesta "), 0);
    amount(EdtCredIVA, "EdtCredIVA", QT_TR_NOOP("Credito IVA"), 1);
    // no credit found is shown as none
    EdtCredIVA->SetZeroEmpty(true);
    gg->addWidget(button(BtnCredIVA, "BtnCredIVA", QT_TR_NOOP("..."), gen), 1, 2);
    SetTrCaption(BtnCredIVA, QT_TR_NOOP("Credito del periodo precedente"), tr, CaptionRole::ToolTip);
    ChkStampaCred = TrCaption(new QCheckBox(gen), QT_TR_NOOP("Stampa"), tr);
    ChkStampaCred->setObjectName(L("ChkStampaCred"));
    gg->addWidget(ChkStampaCred, 1, 3);
    amount(EdtProRata, "EdtProRata", QT_TR_NOOP("Percentuale prorata"), 2);
    EdtProRata->SetPercentage(true);
    // an empty percentage is none typed: the sections' own pro-rata holds
    EdtProRata->SetZeroEmpty(true);
    EdtProRata->SetMinValue(0);
    EdtProRata->SetMaxValue(100);
    ChkManuale = TrCaption(new QCheckBox(gen), QT_TR_NOOP("Manuale"), tr);
    ChkManuale->setObjectName(L("ChkManuale"));
    gg->addWidget(ChkManuale, 2, 3);
    right->addWidget(gen);
    ChkStpPers = TrCaption(new QCheckBox(this), QT_TR_NOOP("Stampa Personalizzata"), tr);
    ChkStpPers->setObjectName(L("ChkStpPers"));
    right->addWidget(ChkStpPers);
    body->addLayout(right, 1);
    root->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    for (auto [b, name, caption] : {std::tuple{&BtnAnteprima, "BtnAnteprima", QT_TR_NOOP("Anteprima")},
                                    std::tuple{&BtnStampa, "BtnStampa", QT_TR_NOOP("Stampa")},
                                    std::tuple{&BtnAbbandona, "BtnAbbandona", QT_TR_NOOP("Abbandona")},
                                    std::tuple{&BtnCopertina, "BtnCopertina", QT_TR_NOOP("Copertina")},
                                    std::tuple{&BtnAnnulla, "BtnAnnulla", QT_TR_NOOP("Annulla Ultimo Periodo Definitivo Liq. Cumulativa")},
                                    std::tuple{&BtnEsci, "BtnEsci", QT_TR_NOOP("Esci")}})
        buttons->addWidget(button(*b, name, caption, this));
    SetTrCaption(BtnCopertina, QT_TR_NOOP("Stampa copertina"), tr, CaptionRole::ToolTip);
    root->addLayout(buttons);
    fcStatusBarDown = new controls::TCVStatusBar(this);
    fcStatusBarDown->setObjectName(L("fcStatusBarDown"));
    root->addWidget(fcStatusBarDown);

    // the banks and agencies of the payment
    const auto query = [this](TCVOraQuery*& q, TDataSource*& s, const char* name, const QString& sql, const QStringList& languages) {
        q = new TCVOraQuery(m_data->Session(), sql, this);
        q->setObjectName(L(name));
        q->setMultiLanguageFields(languages);
        s = new TDataSource(q, this);
    };
    query(CFBanche, DSBanche, "CFBanche", L("SELECT * FROM VWFRMCPBANCA ORDER BY CODABI"), {L("DESBANCA"), L("DESNAZIONE")});
    query(CFFiliali, DSFiliali, "CFFiliali", L("SELECT * FROM VWFRMCPAGENZIA ORDER BY CODCAB"), {L("DESAGENZIA"), L("DESINDIRIZZO"), L("DESCOMUNE")});
    query(QBanca, DSBanca, "QBanca", L("SELECT a.IDRAGENZIA, b.CODABI, b.DESBANCA, a.CODCAB, a.DESAGENZIA FROM VWFRMCPAGENZIA a "
                                       "JOIN VWFRMCPBANCA b ON b.IDRBANCA = a.IDRBANCA WHERE a.IDRAGENZIA = :IDRAGENZIA"),
          {L("DESBANCA"), L("DESAGENZIA")});

    connect(EdtEsercizio, &QComboBox::currentIndexChanged, this, [this] {
        if (!Year().isEmpty())
            CaricaPeriodi();
    });
    connect(RGTipoLiq, &controls::TCVRadioGroup::OnChange, this, &TFormStampaLiqIVA::KindChanged);
    connect(RGTipoStampa, &controls::TCVRadioGroup::OnChange, this, &TFormStampaLiqIVA::PrintTypeChanged);
    connect(ChkManuale, &QCheckBox::toggled, this, &TFormStampaLiqIVA::ManualeChanged);
    connect(ChkStampaCred, &QCheckBox::toggled, this, &TFormStampaLiqIVA::StampaCreditoChanged);
    connect(BtnCredIVA, &QPushButton::clicked, this, &TFormStampaLiqIVA::CreditoPrecedente);
    connect(BtnAnteprima, &QPushButton::clicked, this, &TFormStampaLiqIVA::Anteprima);
    connect(BtnStampa, &QPushButton::clicked, this, &TFormStampaLiqIVA::Stampa);
    connect(BtnAbbandona, &QPushButton::clicked, this, &TFormStampaLiqIVA::Abbandona);
    connect(BtnCopertina, &QPushButton::clicked, this, &TFormStampaLiqIVA::StampaCopertina);
    connect(BtnAnnulla, &QPushButton::clicked, this, &TFormStampaLiqIVA::AnnullaUltimoPeriodo);
    connect(BtnEsci, &QPushButton::clicked, this, &QDialog::reject);
    connect(LblBanca, &QPushButton::clicked, this, &TFormStampaLiqIVA::SceltaBanca);
    connect(LblAgenzia, &QPushButton::clicked, this, &TFormStampaLiqIVA::SceltaAgenzia);
    connect(BtnCancBanca, &QPushButton::clicked, this, &TFormStampaLiqIVA::CancellaBanca);
    connect(BtnCancAgenzia, &QPushButton::clicked, this, &TFormStampaLiqIVA::CancellaAgenzia);
    retranslateUi();
    RGTipoStampa->SetValue(L("P"));
}

TFormStampaLiqIVA::~TFormStampaLiqIVA() { closeData(); }

void TFormStampaLiqIVA::retranslateUi()
{
    RetranslateCaptions(this);
    RGTipoLiq->SetItems({tr("Per Registri"), tr("Per Sezionale "), tr("Cumulativa")});
    RGTipoStampa->SetItems({tr("Prova"), tr("Definitiva"), tr("Ristampa")});
    for (int i = 0; i < 12; ++i)
        RG[i]->setText(VatMonthCaption(i + 1));
    for (int i = 0; i < 4; ++i)
        RB[i]->setText(VatQuarterCaption(i + 1));
    if (!m_user.isEmpty())
        StatusInfo->Panel(0)->setText(tr("UTENTE : ") + m_user);
}

void TFormStampaLiqIVA::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TFormStampaLiqIVA::Setup(const QString& caption, const QString& user)
{
    m_caption = caption;
    m_user = user;
    setWindowTitle(caption);
    StatusInfo->Panel(0)->setText(tr("UTENTE : ") + user);
}

QChar TFormStampaLiqIVA::PrintLanguage() const { return print::PrintLanguageOf(FrmFramLang1); }

void TFormStampaLiqIVA::FormShow()
{
    for (TCVOraQuery* q : {m_data->CIREGIVAA, m_data->CIREGIVAV, m_data->CIREGIVAC, m_data->CFAnno, CFBanche})
        q->open();
    const struct {
        TCVOraQuery* query;
        QComboBox* combo;
    } combos[] = {{m_data->CIREGIVAA, DBLkpDesRegA}, {m_data->CIREGIVAV, DBLkpDesRegV}, {m_data->CIREGIVAC, DBLkpDesRegC}};
    for (const auto& c : combos) {
        c.combo->clear();
        for (c.query->first(); !c.query->eof(); c.query->next())
            c.combo->addItem(c.query->languageDisplayText(c.query->fieldByName(L("DESREG"))->asString()),
                             c.query->fieldByName(L("NUMREG"))->asString());
        c.combo->setCurrentIndex(-1);
    }
    {
        const QSignalBlocker block(EdtEsercizio);
        EdtEsercizio->clear();
        for (m_data->CFAnno->first(); !m_data->CFAnno->eof(); m_data->CFAnno->next())
            EdtEsercizio->addItem(m_data->CFAnno->fieldByName(L("ESER"))->asString());
    }
    m_periodicity = print::PrintOptions().option(L("FLLIQIVA")).value_or(QString()).trimmed().toUpper();
    RGTipoLiq->SetValue(L("R"));
    KindChanged();
    Abbandona();
    forms::HideWaitFrame();
}

void TFormStampaLiqIVA::Abbandona()
{
    const QString year = print::PrintOptions().option(L("ESERCORSO")).value_or(QString()).trimmed();
    RGTipoStampa->SetValue(L("P"));
    PrintTypeChanged();
    DataVersamento->SetDate(QDate());
    CancellaBanca();
    EdtAccVers->SetText(QString());
    EdtCredIVA->SetText(QString());
    {
        const QSignalBlocker block(EdtEsercizio);
        int i = EdtEsercizio->findText(year);
        if (i < 0 && !year.isEmpty()) {
            // a year the plan does not hold yet is still the current one
            EdtEsercizio->addItem(year);
            i = EdtEsercizio->count() - 1;
        }
        EdtEsercizio->setCurrentIndex(i);
    }
    if (!Year().isEmpty())
        CaricaPeriodi();
}

QString TFormStampaLiqIVA::Kind() const { return RGTipoLiq->GetValue(); }
QString TFormStampaLiqIVA::PrintType() const { return RGTipoStampa->GetValue(); }
QString TFormStampaLiqIVA::Year() const { return EdtEsercizio->currentText().trimmed(); }

QList<QRadioButton*> TFormStampaLiqIVA::periodButtons(const QGroupBox* group) const
{
    return group == GBMese ? RG : group == GBTrimestre ? RB : QList<QRadioButton*>();
}

// The group of the periods: the one the server's mask showed, else that of the body's periodicity.
QGroupBox* TFormStampaLiqIVA::periodGroup() const
{
    if (GBMese->isVisibleTo(const_cast<TFormStampaLiqIVA*>(this)))
        return GBMese;
    if (GBTrimestre->isVisibleTo(const_cast<TFormStampaLiqIVA*>(this)))
        return GBTrimestre;
    if (m_periodicity == QLatin1String("M"))
        return GBMese;
    if (m_periodicity == QLatin1String("T"))
        return GBTrimestre;
    return nullptr;
}

QString TFormStampaLiqIVA::Period() const { return CheckedPosition(periodButtons(periodGroup())); }

QString TFormStampaLiqIVA::PeriodCaption() const
{
    const int n = Period().toInt();
    if (n <= 0)
        return QString();
    if (periodGroup() == GBMese)
        return RG[n - 1]->text().trimmed();
    return RB[n - 1]->text().left(15);
}

QString TFormStampaLiqIVA::registerId(TCVOraQuery* registers, const controls::TCVEdit* edit) const
{
    const QString number = edit->GetText().trimmed();
    if (number.isEmpty() || !registers->active() || !registers->locate(L("NUMREG"), number.toLongLong()))
        return QString();
    return registers->fieldByName(L("IDREGIVA"))->asString();
}

void TFormStampaLiqIVA::CaricaPeriodi()
{
    QString mask;
    const QString kind = Kind();
    if ((kind == QLatin1String("R") || kind == QLatin1String("S")) && !PrintType().isEmpty()) {
        QStringList args;
        if (kind == QLatin1String("R"))
            args << registerId(m_data->CIREGIVAA, EdtNumRegA) << registerId(m_data->CIREGIVAV, EdtNumRegV)
                 << registerId(m_data->CIREGIVAC, EdtNumRegC);
        args << Year() << PrintType() << GetSessionCode() << L("?");
        if (CallStoredFunction(VatProc(), kPackage, kind == QLatin1String("R") ? L("fnMskFrmLiqIva") : L("fnMskFrmLiqIvaSez"), args))
            mask = args.last();
        ApplyVatPeriodMask(mask, GBMese, RG, GBTrimestre, RB);
        return;
    }
    // cumulative: every period of the body's periodicity
    GBMese->setVisible(m_periodicity == QLatin1String("M"));
    GBTrimestre->setVisible(m_periodicity == QLatin1String("T"));
    if (QGroupBox* group = periodGroup()) {
        const QList<QRadioButton*> buttons = periodButtons(group);
        for (QRadioButton* b : buttons)
            b->setEnabled(true);
        buttons.first()->setChecked(true);
    }
}

void TFormStampaLiqIVA::KindChanged()
{
    const QString kind = Kind();
    const bool r = kind == QLatin1String("R"), c = kind == QLatin1String("C");
    BtnAnnulla->setEnabled(!c);
    RGTipoStampa->setEnabled(!c);
    if (c) {
        // a cumulative settlement is only ever a trial: it records nothing
        const QSignalBlocker block(RGTipoStampa);
        RGTipoStampa->SetValue(L("P"));
    }
    ChkManuale->setEnabled(r);
    ChkManuale->setChecked(r);
    EdtProRata->setEnabled(r);
    EdtAccVers->setEnabled(r);
    ChkStampaCred->setEnabled(r || c);
    ChkStampaCred->setChecked(r || c);
    EdtCredIVA->setEnabled(r || c);
    BtnCredIVA->setEnabled(r || c);
    GBRegistri->setEnabled(r);
    for (QWidget* w : std::initializer_list<QWidget*>{LblBanca, LblAgenzia, BtnCancBanca, BtnCancAgenzia, DataVersamento})
        w->setEnabled(!c);
    EdtAccVers->SetText(L("0"));
    EdtCredIVA->SetText(L("0"));
    // the register of a kind the body keeps only one of is proposed
    const struct {
        controls::TCVEdit* edit;
        TCVOraQuery* registers;
    } regs[] = {{EdtNumRegA, m_data->CIREGIVAA}, {EdtNumRegV, m_data->CIREGIVAV}, {EdtNumRegC, m_data->CIREGIVAC}};
    for (const auto& g : regs) {
        const bool only = r && g.registers->active() && g.registers->recordCount() == 1;
        if (only)
            g.registers->first();
        g.edit->SetText(only ? g.registers->fieldByName(L("NUMREG"))->asString() : QString());
    }
    ManualeChanged();
    PrintTypeChanged();
    refreshCustomCheck();
}

void TFormStampaLiqIVA::PrintTypeChanged()
{
    const QString type = PrintType();
    // a definitive run goes to the printer or to a file, never to the screen alone
    BtnAnteprima->setEnabled(type != QLatin1String("B"));
    const bool credit = type != QLatin1String("R") && Kind() != QLatin1String("S");
    EdtCredIVA->setEnabled(credit);
    BtnCredIVA->setEnabled(credit);
    if (type == QLatin1String("R"))
        EdtCredIVA->SetText(L("0"));
    if (!Year().isEmpty())
        CaricaPeriodi();
}

void TFormStampaLiqIVA::ManualeChanged()
{
    const bool on = ChkManuale->isChecked();
    if (!on)
        EdtProRata->SetText(QString());
    EdtProRata->setEnabled(on && ChkManuale->isEnabled());
}

void TFormStampaLiqIVA::StampaCreditoChanged()
{
    const bool on = ChkStampaCred->isChecked() && PrintType() != QLatin1String("R");
    EdtCredIVA->setEnabled(on);
    BtnCredIVA->setEnabled(on);
    EdtCredIVA->SetText(L("0"));
}

void TFormStampaLiqIVA::refreshCustomCheck()
{
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    const bool custom = print::EsisteReportPers(print::PrintOptions(), templateName(), &menu, false);
    ChkStpPers->setVisible(custom);
    ChkStpPers->setChecked(custom);
}

void TFormStampaLiqIVA::CreditoPrecedente()
{
    const int period = Period().toInt();
    bool ok = false;
    const int year = Year().toInt(&ok);
    EdtCredIVA->SetText(QString());
    if (!ok || period <= 0)
        return;
    const QString kind = Kind();
    QString sql = L("SELECT p.CREDIVASUCC, p.DEBIVA FROM CISTPLIQPERIOD p WHERE p.CODSES = 0 AND p.FLSTPBOL = 'S' AND p.ESER = :ESER "
                    "AND p.PERIODO = :PERIODO AND p.IDSEZIVA IS NULL AND EXISTS (SELECT 1 FROM CIDETTLIQPERIOD d WHERE "
                    "d.IDLIQPERIOD = p.IDLIQPERIOD AND ");
    if (kind == QLatin1String("R"))
        sql += L("d.IDREGIVA IN (:A, :V, :C))");
    else if (kind == QLatin1String("S"))
        sql += L("d.IDREGIVA IS NULL)");
    else
        sql += L("d.IDREGIVA IS NOT NULL)");
    TCVOraQuery q(m_data->Session(), sql);
    TypeVatAmounts(&q);
    q.paramByName(L("ESER")).setValue(year);
    q.paramByName(L("PERIODO")).setValue(period - 1);
    if (kind == QLatin1String("R")) {
        const char* names[] = {"A", "V", "C"};
        const QString ids[] = {registerId(m_data->CIREGIVAA, EdtNumRegA), registerId(m_data->CIREGIVAV, EdtNumRegV),
                               registerId(m_data->CIREGIVAC, EdtNumRegC)};
        for (int i = 0; i < 3; ++i)
            q.paramByName(L(names[i])).setValue(ids[i].isEmpty() ? QVariant(-1) : QVariant(ids[i].toLongLong()));
    }
    q.open();
    if (q.isEmpty())
        return;
    qint64 credit = 0;
    if (kind == QLatin1String("C")) {
        // what the registers carried, less what they owed: never below zero
        for (q.first(); !q.eof(); q.next())
            credit += q.fieldByName(L("CREDIVASUCC"))->asAmount().cents() - q.fieldByName(L("DEBIVA"))->asAmount().cents();
        credit = std::max<qint64>(credit, 0);
    } else {
        credit = q.fieldByName(L("CREDIVASUCC"))->asAmount().cents();
    }
    EdtCredIVA->SetAmount(Amount::fromCents(credit));
}

bool TFormStampaLiqIVA::ControllaCampiLiq()
{
    bool ok = !Year().isEmpty();
    if (ok && Kind() == QLatin1String("R")) {
        for (controls::TCVEdit* e : {EdtNumRegA, EdtNumRegV})
            ok = ok && !e->GetText().trimmed().isEmpty() && e->Validate();
        // a body without takings has no takings register to name
        const bool takings = m_data->CIREGIVAC->active() && !m_data->CIREGIVAC->isEmpty();
        if (ok && (takings || !EdtNumRegC->GetText().trimmed().isEmpty()))
            ok = !EdtNumRegC->GetText().trimmed().isEmpty() && EdtNumRegC->Validate();
    }
    if (ok && Period().isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Nessun periodo disponibile per il tipo di stampa scelto."), IconWarning, BtnOk);
        return false;
    }
    if (!ok)
        ShowMsgDlg(windowTitle(), tr("Attenzione. Campi obbligatori non inseriti o errati."), IconWarning, BtnOk);
    return ok;
}

bool TFormStampaLiqIVA::Anteprima()
{
    // a definitive run is never only previewed
    if (PrintType() == QLatin1String("B") || !ControllaCampiLiq())
        return false;
    return InviaStampa(Device::Screen);
}

bool TFormStampaLiqIVA::Stampa()
{
    if (!ControllaCampiLiq())
        return false;
    return InviaStampa(Device::Printer);
}

QString TFormStampaLiqIVA::templateName() const
{
    const QString kind = Kind();
    return kind == QLatin1String("S") ? L("RptLiqIVASez.rtm") : kind == QLatin1String("C") ? L("RptLiqIVACum.rtm") : L("RptLiqIVA.rtm");
}

bool TFormStampaLiqIVA::prepare()
{
    const QString kind = Kind();
    for (TCVOraDataSet* d : std::initializer_list<TCVOraDataSet*>{m_data->CFDettaglio, m_data->CFTestata, m_data->Query, QBanca})
        d->close();
    m_heading.clear();
    const QString credit = EdtCredIVA->GetText();
    QStringList args;
    if (kind == QLatin1String("R")) {
        args << Year() << registerId(m_data->CIREGIVAA, EdtNumRegA) << registerId(m_data->CIREGIVAV, EdtNumRegV)
             << registerId(m_data->CIREGIVAC, EdtNumRegC) << Period() << EdtIdAgenzia->GetText().trimmed()
             << BlankEmptyDate(DataVersamento->GetText()).trimmed() << EdtAccVers->GetText() << credit
             << (ChkManuale->isChecked() && !EdtProRata->GetText().isEmpty() ? PercentText(EdtProRata) : QString()) << PrintType() << GetSessionCode() << L("?") << L("?");
        if (!CallStoredFunction(VatProc(), kPackage, L("fnVwPrnLiqIva"), args))
            return false;
    } else if (kind == QLatin1String("S")) {
        args << Year() << Period() << EdtIdAgenzia->GetText().trimmed() << BlankEmptyDate(DataVersamento->GetText()).trimmed()
             << EdtAccVers->GetText() << credit << PrintType() << GetSessionCode() << L("?") << L("?");
        if (!CallStoredFunction(VatProc(), kPackage, L("fnVwPrnLiqIvaSez"), args))
            return false;
    } else {
        args << Year() << Period() << credit << GetSessionCode() << L("?");
        if (!CallStoredFunction(VatProc(), kPackage, L("fnVwPrnLiqIvaCum"), args))
            return false;
        const QString view = args.last().trimmed();
        m_views << view;
        if (!OpenVatView(m_data->CFTestata, view, L("GRUPPO"), L("GRUPPO"), {L("DESREGISTRI")}))
            return false;
        m_data->Query->setSql(L("SELECT CAST(COALESCE(SUM(CREDIVA), 0) AS BIGINT) AS CREDIVA, CAST(COALESCE(SUM(DEBIVA), 0) AS BIGINT) AS DEBIVA, "
                                "CAST(COALESCE(SUM(DEBIVA), 0) - COALESCE(SUM(CREDIVA), 0) AS BIGINT) AS SALDO FROM (SELECT DISTINCT CREDIVA, "
                                "DEBIVA, GRUPPO FROM ") +
                              view + L(") q"));
        TypeVatAmounts(m_data->Query);
        m_data->Query->open();
        return true;
    }
    const QString detail = args.at(args.size() - 2).trimmed();
    m_heading = args.last().trimmed();
    m_views << detail << m_heading;
    if (!IsSqlIdentifier(detail) || !IsSqlIdentifier(m_heading))
        return false;
    const bool bySection = kind == QLatin1String("S");
    m_data->Query->setSql(bySection ? L("SELECT DISTINCT d.ESENZIONE, d.IDSEZIVA, d.DESSEZ, s.CODAERARIA FROM ") + detail +
                                          L(" d LEFT JOIN CISEZIVA s ON s.IDSEZIVA = d.IDSEZIVA ORDER BY d.IDSEZIVA, d.ESENZIONE")
                                    : L("SELECT DISTINCT ESENZIONE FROM ") + detail + L(" ORDER BY ESENZIONE"));
    m_data->Query->setLanguageFields(bySection ? QStringList{L("DESSEZ")} : QStringList());
    m_data->Query->open();
    m_data->CFDettaglio->close();
    m_data->CFDettaglio->setMasterSource(m_data->DSQuery);
    m_data->CFDettaglio->setMasterFields(bySection ? L("IDSEZIVA;ESENZIONE") : L("ESENZIONE"));
    m_data->CFDettaglio->setDetailFields(bySection ? L("IDSEZIVA;ESENZIONE") : L("ESENZIONE"));
    if (!OpenVatView(m_data->CFDettaglio, detail, bySection ? L("IDSEZIVA;ESENZIONE;TIPDOC DESC;IDALIQ") : L("ESENZIONE;TIPDOC DESC;IDALIQ"),
                  L("ID"), bySection ? QStringList{L("DESTIPDOC"), L("DESIVA"), L("DESSEZ")} : QStringList{L("DESTIPDOC"), L("DESIVA")}))
        return false;
    if (!OpenVatView(m_data->CFTestata, m_heading, L("IDSEZIVA"), L("IDLIQPERIOD"), {}))
        return false;
    QBanca->paramByName(L("IDRAGENZIA")).setValue(EdtIdAgenzia->GetText().trimmed().isEmpty() ? QVariant(-1)
                                                                                               : QVariant(EdtIdAgenzia->GetText().trimmed().toLongLong()));
    QBanca->open();
    return true;
}

void TFormStampaLiqIVA::setHeading(report::ReportDefinition& r) const
{
    SetVatHeading(r, PrintLanguage());
    const auto set = [&r](const char* name, const QString& text) {
        if (report::Component* c = r.component(L(name)))
            c->text = text;
    };
    set("ppLblAnno", Year());
    set("ppLblPeriodo", PeriodCaption());
    set("ppLblTipoPeriodo", periodGroup() == GBTrimestre ? tr("Trimestrale") : tr("Mensile"));
}

std::shared_ptr<report::Document> TFormStampaLiqIVA::buildReport()
{
    const QString kind = Kind();
    std::shared_ptr<report::ReportDefinition> t = print::LoadFormTemplate(this, templateName(), PrintLanguage(), ChkStpPers->isChecked());
    if (!t)
        return {};
    setHeading(*t);
    const auto set = [&t](const char* name, const QString& text) {
        if (report::Component* c = t->component(L(name)))
            c->text = text;
    };
    const bool credit = kind != QLatin1String("S") && ChkStampaCred->isChecked();
    for (const char* name : {"ppLblCredPrec", "ppDBCredPrec"})
        if (report::Component* c = t->component(L(name)))
            c->visible = credit;
    if (kind == QLatin1String("R")) {
        set("ppLblRgAcq", DBLkpDesRegA->currentText());
        set("ppLblRgVend", DBLkpDesRegV->currentText());
        set("ppLblRgCorr", DBLkpDesRegC->currentText());
        set("ppLblProRata", ppLblProRataGetText());
    }
    const bool bank = kind != QLatin1String("C") && QBanca->active() && !QBanca->isEmpty();
    for (report::Band* b : t->allBands())
        for (report::Component& c : b->components)
            if (c.name.startsWith(L("ppRegBanca")))
                c.visible = bank;
    print::ApplicaFormatoValuta(*t);

    // a period without operations is settled all the same (it carries its credit on): what is
    // missing is a settlement, not amounts
    const bool empty = m_data->CFTestata->isEmpty();
    if (empty) {
        ShowMsgDlg(t->title, tr("Dati non trovati"), IconWarning, BtnOk);
        return {};
    }
    report::ReportRunner runner(t);
    report::DataSetPipeline queried(L("DBTestata"), m_data->Query), detail(L("DBDettaglio"), m_data->CFDettaglio),
        summary(L("DBRiepilogo"), m_data->CFTestata), banca(L("DBBanca"), QBanca);
    // no amounts: one block without a group, so that the summary prints
    report::MemoryPipeline none(L("DBTestata"), {{L("ESENZIONE"), report::ValueType::Text}, {L("IDSEZIVA"), report::ValueType::Integer},
                                                 {L("DESSEZ"), report::ValueType::Text}, {L("CODAERARIA"), report::ValueType::Text}});
    none.addRow({report::Value(QString()), report::Value(), report::Value(QString()), report::Value(QString())});
    report::DataPipeline& main = kind != QLatin1String("C") && m_data->Query->isEmpty() ? static_cast<report::DataPipeline&>(none) : queried;
    // the whole of a settlement by section is its row without a section
    std::unique_ptr<report::MemoryPipeline> whole =
        CopyRows(L("DBTotale"), m_data->CFTestata, [kind](TDataSet& d) { return kind != QLatin1String("S") || d.fieldByName(L("IDSEZIVA"))->isNull(); });
    runner.setPipeline(&main);
    runner.setPipeline(&summary);
    runner.setPipeline(whole.get());
    if (kind != QLatin1String("C")) {
        runner.setPipeline(&detail);
        runner.setPipeline(&banca);
    }
    runner.setParameter(L("PRORATA"), ppLblProRataGetText());
    report::RunResult r = runner.run();
    m_data->Query->first();
    if (!r) {
        ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
        return {};
    }
    return r.document;
}

bool TFormStampaLiqIVA::output(Device device, const std::shared_ptr<report::Document>& doc)
{
    return SendVatReport(this, device == Device::Printer, doc);
}

void TFormStampaLiqIVA::deleteSessionRows()
{
    QStringList args{GetSessionCode()};
    CallStoredFunction(VatProc(), kPackage, L("fnDelLiqIvaSes"), args);
}

bool TFormStampaLiqIVA::InviaStampa(Device device)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_device = device;
    m_hasDevice = true;
    forms::ShowWaitFrame(fcStatusBarDown, forms::WaitPrinting);
    std::shared_ptr<report::Document> doc = prepare() ? buildReport() : nullptr;
    forms::HideWaitFrame();
    QApplication::restoreOverrideCursor();
    bool printed = false;
    if (doc) {
        m_lastDocument = doc;
        printed = output(device, doc);
        // the period becomes definitive only once it really went to the printer or a file
        if (printed && PrintType() == QLatin1String("B") && Kind() != QLatin1String("C")) {
            QStringList args{GetSessionCode()};
            if (!CallStoredFunction(VatProc(), kPackage, L("fnStpLiqIvaDef"), args))
                printed = false;
        }
    }
    for (TCVOraDataSet* d : std::initializer_list<TCVOraDataSet*>{m_data->CFDettaglio, m_data->CFTestata, m_data->Query})
        d->close();
    deleteSessionRows();
    CaricaPeriodi();
    return printed;
}

bool TFormStampaLiqIVA::AnnullaUltimoPeriodo()
{
    const QString kind = Kind();
    if (kind == QLatin1String("C"))
        return false;
    if (ShowMsgDlg(windowTitle(), tr("Sei sicuro di voler procedere all'annullamento della liquidazione selezionata"), IconDel, BtnSi | BtnNo) !=
        ResultYes)
        return false;
    QStringList args{Year()};
    if (kind == QLatin1String("R")) {
        const QString a = registerId(m_data->CIREGIVAA, EdtNumRegA), v = registerId(m_data->CIREGIVAV, EdtNumRegV),
                      c = registerId(m_data->CIREGIVAC, EdtNumRegC);
        const bool takings = m_data->CIREGIVAC->active() && !m_data->CIREGIVAC->isEmpty();
        if (a.isEmpty() || v.isEmpty() || (c.isEmpty() && takings)) {
            ShowMsgDlg(windowTitle(), tr("Registri mancanti"), IconWarning, BtnOk);
            return false;
        }
        args << a << v << c;
    }
    args << GetSessionCode();
    if (!CallStoredFunction(VatProc(), kPackage, kind == QLatin1String("R") ? L("fnStpLiqIvaAnnul") : L("fnStpLiqSezAnnul"), args))
        return false;
    ShowMsgDlg(windowTitle(), tr("Annullamento effettuato"), IconInfo, BtnOk);
    CaricaPeriodi();
    return true;
}

bool TFormStampaLiqIVA::StampaCopertina()
{
    std::shared_ptr<report::ReportDefinition> t = print::LoadFormTemplate(this, L(kCover), PrintLanguage(), false);
    if (!t)
        return false;
    setHeading(*t);
    const auto set = [&t](const char* name, const QString& text) {
        if (report::Component* c = t->component(L(name)))
            c->text = text;
    };
    set("ppLblDtaLavoro", CurrentWorkDate().toString(L("dd/MM/yyyy")));
    set("ppLblTipo", RGTipoStampa->ItemButton(std::max(0, RGTipoStampa->ItemIndex()))->text());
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
    return output(Device::Printer, r.document);
}

bool TFormStampaLiqIVA::SceltaBanca()
{
    CFBanche->close();
    CFBanche->open();
    table::TPar par;
    par.AddParam(L("LblDesBanca"), L("DESBANCA"), LblDesBanca->text(), L("OUT"));
    if (!table::ShowLookUp(this, par, DSBanche, m_caption, m_user))
        return false;
    LblDesBanca->setText(CFBanche->fieldByName(L("DESBANCA"))->asString());
    LblCodAbi->setText(CFBanche->fieldByName(L("CODABI"))->asString());
    LblNazione->setText(CFBanche->fieldByName(L("DESNAZIONE"))->asString());
    CancellaAgenzia();
    return true;
}

bool TFormStampaLiqIVA::SceltaAgenzia()
{
    if (!CFBanche->active() || CFBanche->isEmpty() || LblCodAbi->text().isEmpty())
        return false;
    CFFiliali->close();
    CFFiliali->setFilterSql(L("IDRBANCA = :IDRBANCA"));
    CFFiliali->paramByName(L("IDRBANCA")).setValue(CFBanche->fieldByName(L("IDRBANCA"))->value());
    CFFiliali->open();
    table::TPar par;
    par.AddParam(L("EdtIdAgenzia"), L("IDRAGENZIA"), EdtIdAgenzia->GetText(), L("OUT"));
    if (!table::ShowLookUp(this, par, DSFiliali, m_caption, m_user))
        return false;
    EdtIdAgenzia->SetText(CFFiliali->fieldByName(L("IDRAGENZIA"))->asString());
    LblDesAgenzia->setText(CFFiliali->fieldByName(L("DESAGENZIA"))->asString());
    LblCodBic->setText(CFFiliali->fieldByName(L("CODBIC"))->asString());
    LblCodCab->setText(CFFiliali->fieldByName(L("CODCAB"))->asString());
    return true;
}

void TFormStampaLiqIVA::CancellaBanca()
{
    for (QLabel* l : {LblDesBanca, LblCodAbi, LblNazione})
        l->clear();
    CancellaAgenzia();
}

void TFormStampaLiqIVA::CancellaAgenzia()
{
    for (QLabel* l : {LblDesAgenzia, LblCodCab, LblCodBic})
        l->clear();
    EdtIdAgenzia->SetText(QString());
}

QString TFormStampaLiqIVA::ppLblProRataGetText() const
{
    return ChkManuale->isChecked() && !EdtProRata->GetText().isEmpty() ? EdtProRata->GetText() + L("%") : QString();
}

QString TFormStampaLiqIVA::ppDBText5GetText(const QString& esenzione)
{
    if (esenzione == QLatin1String("S"))
        return tr("RIEPILOGO IMPORTI NON IMPONIBILI, ESENTI, FUORI CAMPO APPLICAZIONE I.V.A.");
    if (esenzione == QLatin1String("Z"))
        return tr("RIEPILOGO IMPORTI SOGGETTI A COMPENSAZIONE");
    return QString();
}

QString TFormStampaLiqIVA::ppDBText12GetText(const QString& integerAmount)
{
    QString t = integerAmount.trimmed();
    if (t.startsWith(QLatin1Char('-')))
        t.remove(0, 1);
    return t;
}

void TFormStampaLiqIVA::closeData()
{
    if (m_closed)
        return;
    m_closed = true;
    for (TCVOraDataSet* d : std::initializer_list<TCVOraDataSet*>{m_data->CFAnno, CFFiliali, CFBanche, QBanca})
        d->close();
    for (const QString& view : m_views)
        print::EliminaVista(VatProc(), view);
    m_views.clear();
    m_data->CloseAll();
}

void TFormStampaLiqIVA::done(int result)
{
    closeData();
    QDialog::done(result);
}

} // namespace corvan::invoices
