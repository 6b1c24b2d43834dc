#include "budget/structure/FrmStampaPEGResp.h"

#include "budget/structure/ColumnTitles.h"
#include "budget/structure/DMTabBase.h"
#include "core/base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "platform/report/DataSetPipeline.h"
#include "platform/report/Pipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/TemplateReader.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
const char* const kAmounts[] = {"STANZINI", "ATTUALE", "IMPACC", "OBIETTIVO", "IMPCASSA", "IMPCASSAATT"};

// While this print is open the Ladin item of every language menu is off: it prints in Italian or German.
void EnableLadin(bool on)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        for (forms::TFrmFramLang* f : w->findChildren<forms::TFrmFramLang*>())
            f->Ladino->setEnabled(on);
}

struct CoverTexts {
    const char* title;
    const char* search;
};

} // namespace

TFormStampaPEGResp::TFormStampaPEGResp(bool ownTabBase, QWidget* parent) : QDialog(parent), m_own(ownTabBase)
{
    setObjectName(L("FormStampaPEGResp"));
    // the chapters form's module is used as it is; the menu's form holds one of its own
    m_dm = TDMTabBase::Acquire();
    m_stampe = new TCVOraQuery(BudgetSession(), QString(), this);
    m_stampe->setObjectName(L("Stampe"));
    m_stampe->setKeyFields(L("ESER"));

    auto* root = new QVBoxLayout(this);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(L("ToolBar1"));
    ChkStpPers = TrCaption(new QCheckBox(ToolBar1), QT_TR_NOOP("Stampa Personalizzata"), tr);
    ChkStpPers->setObjectName(L("ChkStpPers"));
    ToolBar1->addWidget(ChkStpPers);
    ToolBar1->setVisible(false);
    root->addWidget(ToolBar1);

    auto* top = new QHBoxLayout;
    auto* yearBox = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Esercizio "), tr);
    EdtEsercizio = new controls::TCVEdit(yearBox);
    EdtEsercizio->setObjectName(L("EdtEsercizio"));
    EdtEsercizio->SetEditMask(L("0000"));
    EdtEsercizio->SetMandatory(true);
    (new QVBoxLayout(yearBox))->addWidget(EdtEsercizio);
    top->addWidget(yearBox);
    auto radios = [&](QGroupBox*& box, const char* name, const char* caption, QRadioButton*& a, const char* aName, const char* aText,
                      QRadioButton*& b, const char* bName, const char* bText) {
        box = TrCaption(new QGroupBox(this), caption, tr);
        box->setObjectName(QString::fromLatin1(name));
        auto* v = new QVBoxLayout(box);
        a = TrCaption(new QRadioButton(box), aText, tr);
        a->setObjectName(QString::fromLatin1(aName));
        b = TrCaption(new QRadioButton(box), bText, tr);
        b->setObjectName(QString::fromLatin1(bName));
        v->addWidget(a);
        v->addWidget(b);
        a->setChecked(true);
        top->addWidget(box);
    };
    radios(RGTipoStampa, "RGTipoStampa", QT_TR_NOOP(" Stampa "), RBGestionale, "RBGestionale",
           QT_TR_NOOP("Con tutti gli articoli ( Gestionale )"), RBAutorizzatorio, "RBAutorizzatorio",
           QT_TR_NOOP("Raggruppato per capitoli ( Autorizzatorio )"));
    radios(RGRicerca, "RGRicerca", QT_TR_NOOP(" Ricerca "), RBCentro, "RBCentro", QT_TR_NOOP("Centro di Resp."), RBResp, "RBResp",
           QT_TR_NOOP("Responsabile"));
    root->addLayout(top);

    auto range = [&](const char* caption, controls::TCVEdit*& from, const char* fromName, QLabel*& desFrom, controls::TCVEdit*& to,
                     const char* toName, QLabel*& desTo, TDataSource* lookup, const char* field, bool manager) {
        auto* box = TrCaption(new QGroupBox(this), caption, tr);
        box->setObjectName(QString::fromLatin1(fromName) + L("Box"));
        auto* g = new QGridLayout(box);
        auto edit = [&](controls::TCVEdit*& e, const char* name, QLabel*& des, int row, const char* label) {
            e = new controls::TCVEdit(box);
            e->setObjectName(QString::fromLatin1(name));
            e->SetEditMask(L("0000"));
            e->SetMandatory(true);
            e->SetLookupSource(lookup);
            e->SetLookupField(QString::fromLatin1(field));
            des = new QLabel(box);
            des->setObjectName(L("LblDes") + QString::fromLatin1(name).mid(3));
            auto* l = TrCaption(new QLabel(box), label, tr);
            l->setObjectName(QString::fromLatin1(name) + L("Lbl"));
            l->setBuddy(e);
            g->addWidget(l, row, 0);
            g->addWidget(e, row, 1);
            g->addWidget(des, row, 2);
            auto* find = new QPushButton(L("..."), box);
            find->setObjectName(QString::fromLatin1(name) + L("Find"));
            find->setMaximumWidth(28);
            g->addWidget(find, row, 3);
            return find;
        };
        QPushButton* a = edit(from, fromName, desFrom, 0, QT_TR_NOOP("Da"));
        QPushButton* b = edit(to, toName, desTo, 1, QT_TR_NOOP("A"));
        connect(a, &QPushButton::clicked, this, [this, &from, &to, manager] { lookUp(from, manager, to); });
        connect(b, &QPushButton::clicked, this, [this, &to, manager] { lookUp(to, manager, CBOrdinamento); });
        root->addWidget(box);
    };
    range(QT_TR_NOOP(" Centro di Responsabilità "), EdtCodCdRInizio, "EdtCodCdRInizio", LblDesCdRInizio, EdtCodCdRFine, "EdtCodCdRFine",
          LblDesCdRFine, m_dm->DSCentriResp, "NUMCDR", false);
    range(QT_TR_NOOP(" Responsabile "), EdtCodRespInizio, "EdtCodRespInizio", LblDesRespInizio, EdtCodRespFine, "EdtCodRespFine",
          LblDesRespFine, m_dm->DSResponsabili, "CODRESP", true);

    CBOrdinamento = new QComboBox(this);
    CBOrdinamento->setObjectName(L("CBOrdinamento"));
    CBOrdinamento->addItems({QString(), QString()});
    root->addWidget(CBOrdinamento);

    auto* buttons = new QHBoxLayout;
    auto button = [&](QPushButton*& b, const char* name, const char* caption) {
        b = TrCaption(new QPushButton(this), caption, tr);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
    };
    button(BtnAnteprima, "BtnAnteprima", QT_TR_NOOP("Anteprima"));
    button(BtnStampa, "BtnStampa", QT_TR_NOOP("Stampa"));
    button(BtnStampaAnteprima, "BtnStampaAnteprima", QT_TR_NOOP("Stampa copertina"));
    button(BtnAbbandona, "BtnAbbandona", QT_TR_NOOP("Abbandona"));
    button(btnExit, "btnExit", QT_TR_NOOP("Esci"));
    FrmFramLang = new forms::TFrmFramLang(this);
    buttons->addWidget(FrmFramLang);
    root->addLayout(buttons);
    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(L("StatusBar"));
    StatusBar->AddPanel(L("Utente"));
    root->addWidget(StatusBar);

    connect(BtnAnteprima, &QPushButton::clicked, this, [this] { Anteprima(); });
    connect(BtnStampa, &QPushButton::clicked, this, [this] { Stampa(); });
    connect(BtnStampaAnteprima, &QPushButton::clicked, this, [this] { StampaCopertina(); });
    connect(BtnAbbandona, &QPushButton::clicked, this, [this] { Abbandona(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    for (QRadioButton* r : {RBGestionale, RBAutorizzatorio, RBCentro, RBResp})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on && !m_resetting) {
                Reset();
                RefreshCustom();
            }
        });
    connect(CBOrdinamento, &QComboBox::currentIndexChanged, this, [this](int i) { SetOrdinamento(i); });
    for (QAction* a : {FrmFramLang->Italiano, FrmFramLang->Tedesco})
        connect(a, &QAction::triggered, this, [this] { RefreshCustom(); });
    forms::ApplySessionLanguage(this);
    EnableLadin(false);
    retranslateUi();
}

TFormStampaPEGResp::~TFormStampaPEGResp()
{
    m_stampe->close();
    m_dm->CfCentriResp->close();
    m_dm->CfResponsabili->close();
    EnableLadin(true);
    TDMTabBase::Release();
}

void TFormStampaPEGResp::ShowForm(const QString& caption, const QString& user, bool ownTabBase)
{
    TFormStampaPEGResp form(ownTabBase);
    form.Setup(caption, user);
    if (form.Open())
        form.exec();
}

void TFormStampaPEGResp::Setup(const QString& caption, const QString& user)
{
    m_caption = caption;
    m_user = user;
    retranslateUi();
}

bool TFormStampaPEGResp::Open()
{
    m_orderList = L("CODCDR,CODRESP,APP");
    m_dm->CfResponsabili->open();
    m_dm->CfCentriResp->open();
    SetColumnTitles(m_dm->CfResponsabili);
    SetColumnTitles(m_dm->CfCentriResp);
    if (m_dm->CfResponsabili->isEmpty() || m_dm->CfCentriResp->isEmpty()) {
        forms::HideWaitFrame();
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk | BtnDettagli);
        return false;
    }
    Reset();
    RefreshCustom();
    return true;
}

void TFormStampaPEGResp::showEvent(QShowEvent* event)
{
    forms::HideWaitFrame();
    QDialog::showEvent(event);
}

bool TFormStampaPEGResp::ByManager() const { return RBResp->isChecked(); }

void TFormStampaPEGResp::SetByManager(bool on) { (on ? RBResp : RBCentro)->setChecked(true); }

QString TFormStampaPEGResp::Kind() const { return RBAutorizzatorio->isChecked() ? L("A") : L("G"); }

void TFormStampaPEGResp::SetKind(const QString& kind) { (kind == QLatin1String("A") ? RBAutorizzatorio : RBGestionale)->setChecked(true); }

void TFormStampaPEGResp::Reset()
{
    m_resetting = true;
    const bool manager = ByManager();
    for (QWidget* w : {static_cast<QWidget*>(EdtCodCdRInizio), static_cast<QWidget*>(EdtCodCdRFine)}) {
        w->setEnabled(!manager);
        if (QWidget* l = findChild<QWidget*>(w->objectName() + L("Lbl")))
            l->setEnabled(!manager);
    }
    for (QWidget* w : {static_cast<QWidget*>(EdtCodRespInizio), static_cast<QWidget*>(EdtCodRespFine)}) {
        w->setEnabled(manager);
        if (QWidget* l = findChild<QWidget*>(w->objectName() + L("Lbl")))
            l->setEnabled(manager);
    }
    CBOrdinamento->setCurrentIndex(0);
    SetOrdinamento(0);
    print::ImpostaAnnoDaApprovazione(print::PrintOptions(), *EdtEsercizio);
    // both ranges go to the server whatever the grouping: the other one spans everything
    EdtCodCdRInizio->SelectFirstValue();
    EdtCodCdRFine->SelectLastValue();
    EdtCodRespInizio->SelectFirstValue();
    EdtCodRespFine->SelectLastValue();
    m_resetting = false;
}

void TFormStampaPEGResp::SetOrdinamento(int index)
{
    const bool manager = ByManager();
    if (index == 1) {
        m_orderText = tr("Ordinato per descr. C. di R./Resp");
        m_orderList = manager ? L("DESRESP,DESCDR,APP") : L("DESCDR,DESRESP,APP");
    } else {
        m_orderText = tr("Ordinato per cod. C. di R./Resp.");
        m_orderList = manager ? L("CODRESP,CODCDR,APP") : L("CODCDR,CODRESP,APP");
    }
}

QChar TFormStampaPEGResp::PrintLanguage() const
{
    if (!m_language.isNull())
        return m_language;
    const print::OptionSource& options = print::PrintOptions();
    if (!print::IsInstallazioneBilingue(options))
        return QLatin1Char('0');
    print::LanguageMenu menu{{{0, FrmFramLang->Italiano->isChecked()}, {1, FrmFramLang->Tedesco->isChecked()}}};
    return print::GetLinguaMenu(&menu);
}

QString TFormStampaPEGResp::TemplateName() const
{
    const bool authorising = Kind() == QLatin1String("A");
    if (ByManager())
        return authorising ? L("RptPEGRespA.rtm") : L("RptPEGRespG.rtm");
    return authorising ? L("RptPEGCDRA.rtm") : L("RptPEGCDRG.rtm");
}

void TFormStampaPEGResp::RefreshCustom()
{
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    const bool custom = print::EsisteReportPers(print::PrintOptions(), TemplateName(), &menu, false);
    ToolBar1->setVisible(custom);
    ChkStpPers->setChecked(custom);
}

void TFormStampaPEGResp::lookUp(controls::TCVEdit* edit, bool manager, QWidget* next)
{
    table::TPar par;
    QLabel* des = findChild<QLabel*>(L("LblDes") + edit->objectName().mid(3));
    par.AddParam(edit->objectName(), manager ? L("CodResp") : L("NumCdR"), edit->GetText().trimmed(), L("IN"));
    if (des)
        par.AddParam(des->objectName(), manager ? L("DesResp") : L("DesCdR"), QString(), L("OUT"));
    if (table::ShowLookUp(this, par, manager ? m_dm->DSResponsabili : m_dm->DSCentriResp, m_caption, m_user) && next)
        next->setFocus();
}

std::shared_ptr<report::Document> TFormStampaPEGResp::Prepare()
{
    CBOrdinamento->setFocus();
    if (!table::CheckMandatoryEdits(this))
        return {};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    const print::OptionSource& options = print::PrintOptions();
    const QChar language = PrintLanguage();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(language);
    // one language per print: the folder of the print's language, never the bilingual one
    const bool bilingual = false;
    const bool custom = !ToolBar1->isHidden() && ChkStpPers->isChecked();
    const QString file = TemplateName();
    m_templatePath = print::TemplatePath(options, file, &menu, bilingual, custom);
    const bool authorising = Kind() == QLatin1String("A");

    QStringList args{EdtEsercizio->GetText().trimmed(), EdtCodCdRInizio->GetText().trimmed(), EdtCodCdRFine->GetText().trimmed(),
                     EdtCodRespInizio->GetText().trimmed(), EdtCodRespFine->GetText().trimmed(), Kind(), GetSessionCode(), L("?")};
    m_stampe->close();
    if (!CallStoredFunction(BudgetProc(), L("PKCONTSTAMPA"), L("fnVwPRNPEGPerCdR"), args) || args.value(7).trimmed().isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk | BtnDettagli);
        return {};
    }
    m_stampe->setSql(L("SELECT * FROM ") + args.value(7));
    QString order = L("ESER,") + m_orderList + (authorising ? L(",CAP,UEB") : L(",CAP,ART,UEB"));
    m_stampe->setOrderBy(order);
    for (const char* a : kAmounts)
        m_stampe->setColumnType(authorising ? L("SUM") + QString::fromLatin1(a) : QString::fromLatin1(a), FieldType::Amount);
    m_stampe->setMultiLanguageFields({L("DESANAGRCAP"), L("DESCDR")});
    m_stampe->open();
    if (m_stampe->isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk | BtnDettagli);
        return {};
    }
    report::TemplateResult t = m_templatePath.isEmpty()
        ? report::TemplateResult{nullptr, print::TemplateNotFoundText(options, file, &menu, bilingual, custom)}
        : report::loadTemplate(m_templatePath);
    if (!t) {
        ShowMsgDlg(windowTitle(), t.error, IconError, BtnOk);
        return {};
    }
    if (auto* c = t.report->component(L("LabelComune")))
        c->text = print::GetIntestazioneEnteLingue(options, false, &menu).value(0);
    if (auto* c = t.report->component(L("StemmaComune")))
        print::CaricaStemma(options, *c);
    print::ApplicaFormatoValuta(*t.report);
    report::DataSetPipeline rows(t.report->pipeline, m_stampe);
    report::ReportRunner runner(t.report);
    runner.setPipeline(&rows);
    runner.setParameter(L("ORDINAMENTO"), report::Value(m_orderText));
    report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
        return {};
    }
    return r.document;
}

std::shared_ptr<report::Document> TFormStampaPEGResp::PrepareCover()
{
    const print::OptionSource& options = print::PrintOptions();
    const QChar language = PrintLanguage();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(language);
    const QString path = print::TemplatePath(options, L("CopPegResp.rtm"), &menu, false, false);
    report::TemplateResult t = path.isEmpty()
        ? report::TemplateResult{nullptr, print::TemplateNotFoundText(options, L("CopPegResp.rtm"), &menu, false, false)}
        : report::loadTemplate(path);
    if (!t) {
        ShowMsgDlg(windowTitle(), t.error, IconError, BtnOk);
        return {};
    }
    const bool german = language == QLatin1Char('1');
    const bool manager = ByManager();
    auto set = [&](const char* name, const QString& text) {
        if (auto* c = t.report->component(L(name)))
            c->text = text;
    };
    // the cover's words are the print's, in the language of the print
    const CoverTexts italian = manager ? CoverTexts{"Stampa P.E.G. per Resp.", "Resp."} : CoverTexts{"Stampa P.E.G. per C. di R.", "C. di R."};
    const CoverTexts deutsch = manager
        ? CoverTexts{"Druck betreffend den Haushaltsvollzugsplan für den Verantwortlichen", "Verantwortlichen"}
        : CoverTexts{"Druck betreffend den Haushaltsvollzugsplan für die Verantwortungsstelle", "Kostenstelle"};
    const CoverTexts& words = german ? deutsch : italian;
    set("ppTitolo", L(words.title));
    set("ppRicerca", L(words.search));
    const bool authorising = Kind() == QLatin1String("A");
    set("ppTipo", german ? (authorising ? L("Die Berechtigungen betreffend ") : L("Gebarung"))
                         : (authorising ? L("Autorizzatorio") : L("Gestionale")));
    set("ppCodInizio", (manager ? EdtCodRespInizio : EdtCodCdRInizio)->GetText().trimmed());
    set("ppCodFine", (manager ? EdtCodRespFine : EdtCodCdRFine)->GetText().trimmed());
    set("ppEser", EdtEsercizio->GetText().trimmed());
    set("LabelOrdinamento", m_orderText);
    set("ppLblDtaLavoro", QDate::currentDate().toString(L("dd/MM/yyyy")));
    set("LabelFirstPageComune", print::GetIntestazioneEnteLingue(options, false, &menu).value(0));
    if (auto* c = t.report->component(L("StemmaFirstPageComune")))
        print::CaricaStemma(options, *c);
    report::MemoryPipeline none(t.report->pipeline, {});
    report::ReportRunner runner(t.report);
    runner.setPipeline(&none);
    report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
        return {};
    }
    return r.document;
}

bool TFormStampaPEGResp::Anteprima()
{
    m_toPrinter = false;
    std::shared_ptr<report::Document> doc = Prepare();
    if (!doc)
        return false;
    report::showPreview(doc, this);
    return true;
}

bool TFormStampaPEGResp::Stampa()
{
    m_toPrinter = true;
    std::shared_ptr<report::Document> doc = Prepare();
    if (!doc)
        return false;
    QString error;
    const report::PrintOutcome o = report::printDocument(*doc, this, true, &error);
    if (o == report::PrintOutcome::Failed && !error.isEmpty())
        ShowMsgDlg(windowTitle(), error, IconError, BtnOk);
    return o == report::PrintOutcome::Printed;
}

bool TFormStampaPEGResp::StampaCopertina()
{
    std::shared_ptr<report::Document> doc = PrepareCover();
    if (!doc)
        return false;
    // before any Anteprima or Stampa the cover goes to the screen
    if (!m_toPrinter) {
        report::showPreview(doc, this);
        return true;
    }
    QString error;
    return report::printDocument(*doc, this, true, &error) == report::PrintOutcome::Printed;
}

void TFormStampaPEGResp::Abbandona()
{
    CBOrdinamento->setCurrentIndex(0);
    Reset();
}

void TFormStampaPEGResp::retranslateUi()
{
    RetranslateCaptions(this);
    setWindowTitle(L(" ") + tr("Stampa") + L(" ") + m_caption);
    CBOrdinamento->setItemText(0, tr("Codice del C. di R./Resp."));
    CBOrdinamento->setItemText(1, tr("Descrizione del C. di R./Resp."));
    if (StatusBar->PanelCount() > 0)
        StatusBar->Panel(0)->setText(tr("UTENTE : ") + m_user);
}

void TFormStampaPEGResp::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::budget
