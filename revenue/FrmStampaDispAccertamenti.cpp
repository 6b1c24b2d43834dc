#include "revenue/FrmStampaDispAccertamenti.h"
#include "core/controls/ScrollPage.h"

#include "budget/structure/DMTabBase.h"
#include "core/base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "movements/DMGestGenerale.h"
#include "platform/report/DataSetPipeline.h"
#include "platform/report/Pipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "movements/MovementPrint.h"
#include "revenue/RevenuePrintSupport.h"
#include "revenue/data/DMGestEntrata.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QVBoxLayout>

namespace corvan::revenue {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
TFormStampaDispAccertamenti::Driver g_driver;

const char* const kTemplate = "RptDispAccertamenti.rtm";
const char* const kCover = "CopStampaDispAcc.rtm";

enum LookUpKind { Centre, Manager, Chapter, Ueb, CostCentre };

// The managers of every centre, heads first, for the two manager edits.
const char* const kManagersSql = "SELECT * FROM VWFRMCFCENTRIRESP ORDER BY FLDIRIGENTE DESC, CODRESP, CODCDR";

void TypeColumns(TCVOraTable* t)
{
    for (const char* a : {"IMPTESTATA", "TOT_ACC", "TOTACC", "TOTRISC", "TOTDISP", "STANZINI", "STANZATT", "DISPADACC"})
        t->setColumnType(L(a), FieldType::Amount);
    t->setColumnType(L("DATAACC"), FieldType::Date);
}

} // namespace

TFormStampaDispAccertamenti::Driver TFormStampaDispAccertamenti::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

void TFormStampaDispAccertamenti::ShowForm(const QString& caption, const QString& user)
{
    movements::TDMGestGenerale* general = movements::TDMGestGenerale::instance();
    if (general)
        general->RipristinaQuery();
    TDMGestEntrata data(RevenueSession());
    TFormStampaDispAccertamenti form(&data);
    form.Setup(caption, user);
    if (g_driver) {
        form.FormShow();
        g_driver(form);
    }
    else
        form.exec();
}

TFormStampaDispAccertamenti::TFormStampaDispAccertamenti(TDMGestEntrata* data, QWidget* parent)
    : QDialog(parent), m_data(data)
{
    setObjectName(L("FormStampaDispAccertamenti"));
    m_tabBase = budget::TDMTabBase::Acquire();
    movements::TDMGestGenerale* general = movements::TDMGestGenerale::instance();
    auto* root = new QVBoxLayout(this);

    auto* menu = new QMenuBar(this);
    QMenu* file = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&File"), tr);
    QAction* esci = TrCaption(file->addAction(QString()), QT_TR_NOOP("&Esci"), tr);
    esci->setObjectName(L("Esci1"));
    connect(esci, &QAction::triggered, this, &QDialog::reject);
    QMenu* help = TrCaption(menu->addMenu(QString()), QT_TR_NOOP("&?"), tr);
    QAction* guida = TrCaption(help->addAction(QString()), QT_TR_NOOP("&Guida al prodotto"), tr);
    guida->setObjectName(L("GuidaProdotto"));
    guida->setEnabled(false); // no help file comes with the program
    TrCaption(help->addAction(QString()), QT_TR_NOOP("Informazioni su..."), tr)->setObjectName(L("Informazioni"));
    root->setMenuBar(menu);

    auto* top = new QHBoxLayout;
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(L("ToolBar"));
    btnExit = TrCaption(ToolBar->addAction(QString()), QT_TR_NOOP("Esci"), tr);
    btnExit->setObjectName(L("btnExit"));
    btnHelp = TrCaption(ToolBar->addAction(QString()), QT_TR_NOOP("Aiuto"), tr);
    btnHelp->setObjectName(L("btnHelp"));
    btnHelp->setEnabled(false);
    BtnStampaAnteprima = TrCaption(ToolBar->addAction(QString()), QT_TR_NOOP("Stampa copertina"), tr);
    BtnStampaAnteprima->setObjectName(L("BtnStampaAnteprima"));
    top->addWidget(ToolBar, 1);
    FrmFramLang1 = new forms::TFrmFramLang(this);
    FrmFramLang1->setObjectName(L("FrmFramLang1"));
    top->addWidget(FrmFramLang1);
    root->addLayout(top);

    auto* body = new QHBoxLayout;
    auto* criteria = new QWidget(this);
    criteria->setObjectName(L("Criteri"));
    auto* fields = new QVBoxLayout(criteria);
    fields->setContentsMargins(0, 0, 0, 0);
    const auto digits = [](controls::TCVEdit* e, int n) {
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(n)), e));
        e->setMaxLength(n);
    };
    auto* yearBox = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Esercizio "), tr);
    CVEEsercizio = new controls::TCVEdit(yearBox);
    CVEEsercizio->setObjectName(L("CVEEsercizio"));
    digits(CVEEsercizio, 4);
    CVEEsercizio->SetMandatory(true);
    (new QHBoxLayout(yearBox))->addWidget(CVEEsercizio);
    fields->addWidget(yearBox);

    // a pair of edits "Da"/"A" validated against a look-up, each with the label of the row found
    const auto range = [&](const char* caption, int kind, controls::TCVEdit*& from, const char* fromName, QLabel** fromLabel,
                           const char* fromLabelName, controls::TCVEdit*& to, const char* toName, QLabel** toLabel, const char* toLabelName,
                           TDataSource* source, const char* field, const char* shown, int width, bool mandatory) {
        auto* box = TrCaption(new QGroupBox(this), caption, tr);
        box->setObjectName(QString::fromLatin1(fromName) + L("Box"));
        auto* g = new QGridLayout(box);
        const auto edit = [&](controls::TCVEdit*& e, const char* name, QLabel** label, const char* labelName, int row, const char* linkName,
                              const char* linkCaption) {
            e = new controls::TCVEdit(box);
            e->setObjectName(QString::fromLatin1(name));
            digits(e, width);
            e->SetLookupSource(source);
            e->SetLookupField(QString::fromLatin1(field));
            e->EnabledValidation = true;
            e->SetValidateOnChange(true);
            e->SetMandatory(mandatory);
            QPushButton* link = LookUpLink(box, linkName, linkCaption, tr);
            g->addWidget(link, row, 0);
            g->addWidget(e, row, 1);
            if (label) {
                *label = new QLabel(box);
                (*label)->setObjectName(QString::fromLatin1(labelName));
                e->SetShowLabel(*label);
                e->ShowField = QString::fromLatin1(shown);
                g->addWidget(*label, row, 2);
            }
            return link;
        };
        QPushButton* a = edit(from, fromName, fromLabel, fromLabelName, 0, (std::string(fromName) + "Da").c_str(), QT_TR_NOOP("Da"));
        QPushButton* b = edit(to, toName, toLabel, toLabelName, 1, (std::string(toName) + "A").c_str(), QT_TR_NOOP("A"));
        g->setColumnStretch(2, 1);
        controls::TCVEdit** fromEdit = &from;
        controls::TCVEdit** toEdit = &to;
        connect(a, &QPushButton::clicked, this, [this, fromEdit, toEdit, kind] { lookUp(*fromEdit, kind, *toEdit); });
        connect(b, &QPushButton::clicked, this, [this, fromEdit, toEdit, kind] { lookUp(*toEdit, kind, *fromEdit); });
        fields->addWidget(box);
    };
    range(QT_TR_NOOP("Centro di Responsabilità"), Centre, CVECodCdrInizio, "CVECodCdrInizio", &LblDesCdrInizio, "LblDesCdrInizio", CVECodCdrFine,
          "CVECodCdrFine", &LblDesCdrFine, "LblDesCdrFine", m_tabBase->DSCentriResp, "NUMCDR", "DESCDR", 9, true);
    range(QT_TR_NOOP(" Responsabile "), Manager, EdtRespInizio, "EdtRespInizio", &LblDesRespInizio, "LblDesRespInizio", EdtRespFine, "EdtRespFine",
          &LblDesRespFine, "LblDesRespFine", m_tabBase->DSCDRToResp, "CODRESP", "DESRESP", 4, true);
    TDataSource* chapters = general ? general->DSCapitoliPeg : nullptr;
    range(QT_TR_NOOP(" Capitolo "), Chapter, CVECapitoloInizio, "CVECapitoloInizio", &LblDesCapInizio, "LblDesCapInizio", CVECapitoloFine,
          "CVECapitoloFine", &LblDesCapFine, "LblDesCapFine", chapters, "CAP", "DESANAGRCAP", 8, true);
    range(QT_TR_NOOP(" Codice di Bilancio "), Ueb, CVEUEBInizio, "CVEUEBInizio", nullptr, "", CVEUEBFine, "CVEUEBFine", nullptr, "", chapters, "UEB", "",
          7, true);
    range(QT_TR_NOOP(" Centro di Costo "), CostCentre, CVECodCdcInizio, "CVECodCdcInizio", &lblDesCDCInizio, "lblDesCDCInizio", CVECodCdcFine,
          "CVECodCdcFine", &lblDesCDCFine, "lblDesCDCFine", m_tabBase->DsCentroCostoRicavo, "CODCDC", "DESCDC", 9, false);
    auto* dateBox = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Data di riferimento "), tr);
    EdtDataRif = new controls::TCVDBDateTime(dateBox);
    EdtDataRif->setObjectName(L("EdtDataRif"));
    EdtDataRif->SetMandatory(true);
    (new QHBoxLayout(dateBox))->addWidget(EdtDataRif);
    fields->addWidget(dateBox);
    // the criteria scroll where the screen is short of them
    controls::ScrollPageContents(criteria);
    body->addWidget(criteria, 1);

    auto* bar = TrCaption(new QGroupBox(this), QT_TR_NOOP("Menù Gestione"), tr);
    bar->setObjectName(L("OutlookBar"));
    auto* barLayout = new QVBoxLayout(bar);
    const auto command = [&](QPushButton*& b, const char* name, const char* caption, const char* hint) {
        b = TrCaption(new QPushButton(bar), caption, tr);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        SetTrCaption(b, hint, tr, CaptionRole::ToolTip);
        barLayout->addWidget(b);
    };
    command(BtnAnnulla, "BtnAnnulla", QT_TR_NOOP("Abbandona"), QT_TR_NOOP("Annulla digitazione"));
    command(BtnAnteprima, "BtnAnteprima", QT_TR_NOOP("Anteprima"), QT_TR_NOOP("Anteprima dei dati da stampare"));
    command(BtnStampa, "BtnStampa", QT_TR_NOOP("Stampa"), QT_TR_NOOP("Invio della stampa"));
    barLayout->addStretch(1);
    body->addWidget(bar);
    root->addLayout(body, 1);

    StatusInfo = new controls::TCVStatusBar(this);
    StatusInfo->setObjectName(L("StatusInfo"));
    StatusInfo->AddPanel(L("Utente"));
    root->addWidget(StatusInfo);
    fcStatusBarDown = new controls::TCVStatusBar(this);
    fcStatusBarDown->setObjectName(L("fcStatusBarDown"));
    fcStatusBarDown->AddPanel(L("Hint"));
    root->addWidget(fcStatusBarDown);

    connect(CVEEsercizio, &controls::TCVEdit::OnExit, this, [this] { YearChanged(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { Abbandona(); });
    connect(BtnAnteprima, &QPushButton::clicked, this, [this] { Anteprima(); });
    connect(BtnStampa, &QPushButton::clicked, this, [this] { Stampa(); });
    connect(BtnStampaAnteprima, &QAction::triggered, this, [this] { StampaCopertina(); });
    connect(btnExit, &QAction::triggered, this, &QDialog::reject);
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

TFormStampaDispAccertamenti::~TFormStampaDispAccertamenti()
{
    closeData();
    budget::TDMTabBase::Release();
}

void TFormStampaDispAccertamenti::Setup(const QString& caption, const QString& user)
{
    m_caption = caption;
    m_user = user;
    retranslateUi();
}

void TFormStampaDispAccertamenti::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_shown)
        FormShow();
}

void TFormStampaDispAccertamenti::FormShow()
{
    m_shown = true;
    m_closed = false;
    m_tabBase->CfCentriResp->open();
    m_tabBase->CfCentroCostoRicavo->open();
    TCVOraQuery* managers = m_tabBase->CfCDRToResp;
    managers->close();
    if (m_savedRespSql.isEmpty()) {
        m_savedRespSql = managers->sql();
        m_savedRespMaster = managers->masterSource();
    }
    managers->setMasterSource(nullptr);
    managers->setSql(L(kManagersSql));
    managers->open();
    if (movements::TDMGestGenerale* general = movements::TDMGestGenerale::instance()) {
        general->CfCapitoliPeg->close();
        general->CfCapitoliPeg->setSql(general->DefaultSql(general->CfCapitoliPeg));
        general->CfCapitoliPeg->open();
    }
    Defaults();
    forms::HideWaitFrame();
}

void TFormStampaDispAccertamenti::Defaults()
{
    CVEEsercizio->SetText(QString());
    bool ok = false;
    const int year = RevenueOption(L("ESERCORSO")).trimmed().toInt(&ok);
    if (ok)
        CVEEsercizio->SetText(QString::number(year));
    EdtDataRif->SetDate(CurrentWorkDate());
    YearChanged();
}

void TFormStampaDispAccertamenti::YearChanged()
{
    movements::TDMGestGenerale* general = movements::TDMGestGenerale::instance();
    bool hasChapters = false;
    if (general) {
        TCVOraQuery* chapters = general->CfCapitoliPeg;
        chapters->close();
        chapters->setFilterSql(L("APP = 'E' AND ESER = :ESERSTAMPA"));
        bool ok = false;
        const int year = CVEEsercizio->GetText().trimmed().toInt(&ok);
        chapters->paramByName(L("ESERSTAMPA")).setValue(ok ? year : -1);
        chapters->open();
        hasChapters = !chapters->isEmpty();
    }
    const QList<QPair<controls::TCVEdit*, controls::TCVEdit*>> pairs{
        {CVECodCdrInizio, CVECodCdrFine}, {EdtRespInizio, EdtRespFine}, {CVECapitoloInizio, CVECapitoloFine}, {CVEUEBInizio, CVEUEBFine}};
    for (const auto& [from, to] : pairs) {
        if (!hasChapters) {
            from->SetText(L("0"));
            to->SetText(L("0"));
            from->Validate();
            to->Validate();
        } else {
            from->SelectFirstValue();
            to->SelectLastValue();
        }
    }
    CVECodCdcInizio->SetText(QString());
    CVECodCdcFine->SetText(QString());
}

void TFormStampaDispAccertamenti::lookUp(QWidget* control, int kind, QWidget* next)
{
    auto* edit = qobject_cast<controls::TCVEdit*>(control);
    if (!edit)
        return;
    movements::TDMGestGenerale* general = movements::TDMGestGenerale::instance();
    table::TPar par;
    TDataSource* source = nullptr;
    const QString year = CVEEsercizio->GetText().trimmed();
    QLabel* label = edit->ShowLabel();
    const auto out = [&](const char* field, const char* labelField) {
        par.AddParam(edit->objectName(), QString::fromLatin1(field), edit->GetText(), L("OUT"));
        if (label && labelField)
            par.AddParam(label->objectName(), QString::fromLatin1(labelField), label->text(), L("OUT"));
    };
    switch (kind) {
    case Centre:
        source = m_tabBase->DSCentriResp;
        out("NUMCDR", "DESCDR");
        break;
    case Manager:
        source = m_tabBase->DSCDRToResp;
        out("CODRESP", "DESRESP");
        break;
    case Chapter:
    case Ueb:
        source = general ? general->DSCapitoliPeg : nullptr;
        edit->setFocus();
        par.AddParam(L("CVEEsercizio"), L("ESER"), year, L("IN"));
        out(kind == Chapter ? "CAP" : "UEB", kind == Chapter ? "DESANAGRCAP" : nullptr);
        break;
    default:
        source = m_tabBase->DsCentroCostoRicavo;
        out("CODCDC", "DESCDC");
        break;
    }
    if (!source)
        return;
    if (table::ShowLookUp(this, par, source, m_caption, m_user) && (kind == Chapter || kind == Ueb) && next)
        next->setFocus();
}

QChar TFormStampaDispAccertamenti::PrintLanguage() const { return m_language.isNull() ? PrintLanguageOf(FrmFramLang1) : m_language; }

bool TFormStampaDispAccertamenti::Check()
{
    if (EdtDataRif->IsEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    return table::CheckMandatoryEdits(this);
}

bool TFormStampaDispAccertamenti::Prepare()
{
    forms::ShowWaitFrame(fcStatusBarDown, forms::WaitPrinting);
    QStringList args{GetSessionCode()};
    for (controls::TCVEdit* e : {CVEEsercizio, CVECodCdrInizio, CVECodCdrFine, EdtRespInizio, EdtRespFine, CVECapitoloInizio, CVECapitoloFine,
                                 CVEUEBInizio, CVEUEBFine, CVECodCdcInizio, CVECodCdcFine})
        args << e->GetText().trimmed();
    args << EdtDataRif->GetText() << L("?") << L("?") << L("?") << L("?");
    // what an earlier run opened is closed first: a failed call leaves nothing to print
    for (TCVOraTable* t : {m_data->CFTestata, m_data->CFDettaglio, m_data->CFTotali, m_data->CFTotali2})
        t->close();
    if (!CallStoredFunction(RevenueProc(), L("pkGestStampeEntrate"), L("fnVWDispAccertamenti"), args)) {
        forms::HideWaitFrame();
        return false;
    }
    m_views = args.mid(13, 4);
    const struct {
        TCVOraTable* table;
        const char* order;
        QStringList languages;
    } tables[] = {
        // the managers' group lies inside the centre's: the rows follow it
        {m_data->CFTestata, "NUMCDR;CODRESP;UEB;CODVOCE;CAP;ART;ESER;NUMACC;NUMDETTACC",
         {L("DESCDR"), L("DESANAGRCAP"), L("OGGETTOTEST"), L("OGGETTODETT")}},
        {m_data->CFDettaglio, "NUMCDR;CODRESP;CAP;ART;UEB;CODVOCE", {}},
        {m_data->CFTotali, "NUMCDR;CODRESP;UEB;CODVOCE", {}},
        {m_data->CFTotali2, "NUMCDR", {}},
    };
    bool opened = true;
    for (int i = 0; i < 4 && opened; ++i) {
        TypeColumns(tables[i].table);
        opened = movements::OpenMovementPrintTable(tables[i].table, m_views.value(i), L(tables[i].order), L("NUMCDR"), tables[i].languages);
    }
    forms::HideWaitFrame();
    if (!opened) {
        for (const auto& t : tables)
            t.table->close();
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk);
    }
    return opened;
}

std::shared_ptr<report::Document> TFormStampaDispAccertamenti::Report()
{
    const QChar language = PrintLanguage();
    std::shared_ptr<report::ReportDefinition> t = LoadFormTemplate(this, L(kTemplate), language, false);
    if (!t)
        return {};
    TCVOraTable* const sets[] = {m_data->CFTestata, m_data->CFDettaglio, m_data->CFTotali, m_data->CFTotali2};
    for (TCVOraTable* s : sets)
        if (!s->active() || s->isEmpty()) {
            ShowMsgDlg(t->title, tr("Dati non trovati"), IconWarning, BtnOk);
            return {};
        }
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(language);
    if (auto* c = t->component(L("StemmaComune")))
        print::CaricaStemma(options, *c);
    if (auto* c = t->component(L("LabelComune")))
        c->text = print::GetIntestazioneEnteLingue(options, false, &menu).value(0);
    report::DataSetPipeline detail(L("DBDettaglio"), m_data->CFTestata), chapter(L("DBTotCap"), m_data->CFDettaglio),
        ueb(L("DBTotUeb"), m_data->CFTotali), centre(L("DBTotCdr"), m_data->CFTotali2);
    report::ReportRunner runner(t);
    for (report::DataPipeline* p : std::initializer_list<report::DataPipeline*>{&detail, &chapter, &ueb, &centre})
        runner.setPipeline(p);
    report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
        return {};
    }
    return r.document;
}

std::shared_ptr<report::Document> TFormStampaDispAccertamenti::Cover()
{
    const QChar language = PrintLanguage();
    std::shared_ptr<report::ReportDefinition> t = LoadFormTemplate(this, L(kCover), language, false);
    if (!t)
        return {};
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(language);
    const auto set = [&](const char* name, const QString& text) {
        if (auto* c = t->component(L(name)))
            c->text = text;
    };
    set("ppEser", CVEEsercizio->GetText().trimmed());
    set("ppLblDtaLavoro", CurrentWorkDate().toString(L("dd/MM/yyyy")));
    set("LabelFirstPageComune", print::GetIntestazioneEnteLingue(options, false, &menu).value(0));
    if (auto* c = t->component(L("StemmaFirstPageComune")))
        print::CaricaStemma(options, *c);
    report::MemoryPipeline none(t->pipeline, {});
    report::ReportRunner runner(t);
    runner.setPipeline(&none);
    report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
        return {};
    }
    return r.document;
}

bool TFormStampaDispAccertamenti::Anteprima()
{
    if (!Check())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_device = Device::Screen;
    std::shared_ptr<report::Document> doc = Prepare() ? Report() : nullptr;
    QApplication::restoreOverrideCursor();
    if (!doc)
        return false;
    report::showPreview(doc, this);
    return true;
}

bool TFormStampaDispAccertamenti::Stampa()
{
    if (!Check())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_device = Device::Printer;
    std::shared_ptr<report::Document> doc = Prepare() ? Report() : nullptr;
    QApplication::restoreOverrideCursor();
    if (!doc)
        return false;
    QString error;
    const report::PrintOutcome o = report::printDocument(*doc, this, true, &error);
    if (o == report::PrintOutcome::Failed && !error.isEmpty())
        ShowMsgDlg(windowTitle(), error, IconError, BtnOk);
    return o == report::PrintOutcome::Printed;
}

bool TFormStampaDispAccertamenti::StampaCopertina()
{
    std::shared_ptr<report::Document> doc = Cover();
    if (!doc)
        return false;
    // before any "Anteprima" or "Stampa" the cover is shown on the screen
    if (m_device != Device::Printer) {
        report::showPreview(doc, this);
        return true;
    }
    QString error;
    const report::PrintOutcome o = report::printDocument(*doc, this, true, &error);
    if (o == report::PrintOutcome::Failed && !error.isEmpty())
        ShowMsgDlg(windowTitle(), error, IconError, BtnOk);
    return o == report::PrintOutcome::Printed;
}

void TFormStampaDispAccertamenti::closeData()
{
    if (m_closed)
        return;
    m_closed = true;
    for (TCVOraTable* t : {m_data->CFTotali2, m_data->CFTotali, m_data->CFDettaglio, m_data->CFTestata})
        t->close();
    m_tabBase->CfCentriResp->close();
    m_tabBase->CfCentroCostoRicavo->close();
    // the managers' query goes back to the managers of the current centre, as the other forms read it
    TCVOraQuery* managers = m_tabBase->CfCDRToResp;
    managers->close();
    if (!m_savedRespSql.isEmpty()) {
        managers->setSql(m_savedRespSql);
        managers->setMasterSource(m_savedRespMaster);
    }
    if (movements::TDMGestGenerale* general = movements::TDMGestGenerale::instance()) {
        general->CfCapitoliPeg->close();
        general->CfCapitoliPeg->setFilterSql(QString());
    }
    DropPrintViews(m_views);
    m_views.clear();
}

void TFormStampaDispAccertamenti::done(int result)
{
    closeData();
    QDialog::done(result);
}

void TFormStampaDispAccertamenti::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(m_caption);
    if (StatusInfo->PanelCount() > 0)
        StatusInfo->Panel(0)->setText(tr("UTENTE : ") + m_user);
}

void TFormStampaDispAccertamenti::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::revenue
