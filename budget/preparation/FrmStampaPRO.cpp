/*
 * Prints the plan of a year by responsibility centre, alone or beside the year before, for one
 * side or both, and its cover page. Apri opens the list of centres, sets the defaults and reads
 * the classification option. InviaStampa calls the stored function for the chosen layout and
 * describes view, order, filter and columns in the print data. PreparaTemplate then rewrites the
 * layout's headings and descriptions according to the side, the classification and the print
 * language. The list of centres lives in a shared data module, and its current row moves as codes
 * are typed.
 */
#include "budget/preparation/FrmStampaPRO.h"

#include "budget/structure/ColumnTitles.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "platform/report/ReportModel.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

// Literals are read as UTF-8 text.
QString L(const char* s) { return QString::fromUtf8(s); }

const char* const kTemplate = "RptPRO.rtm";
const char* const kTemplatePrec = "RptPROPrec.rtm";
const char* const kCover = "CopPRO.rtm";
// The view for the print with the year before has a fixed name, unlike the other one, whose name
// comes back from the server.
const char* const kViewPrec = "VWPRNCFSTAMPAPROPREC";

// Makes a text literal for a report expression by doubling the quotes inside it: l'anno becomes
// 'l''anno'. The text is copied first, so the caller's string stays as it was.
QString Quoted(const QString& text) { return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), L("''")) + QLatin1Char('\''); }

// An expression choosing by side and by the row's services-on-behalf-of-others flag.
QString BySideAndFlag(const QString& revenueS, const QString& revenue, const QString& expenditureS, const QString& expenditure)
{
    // A side other than 'E' counts as expenditure and a flag other than 'S' as an ordinary row.
    // The four texts are put in by a single arg call, so a percent sign and digit inside one of
    // them is not taken for another placeholder.
    return L("if(APP = 'E', if(SERVCONTOTERZI = 'S', %1, %2), if(SERVCONTOTERZI = 'S', %3, %4))").arg(revenueS, revenue, expenditureS, expenditure);
}

} // namespace

TFormStampaPRO::TFormStampaPRO(QWidget* parent) : TBudgetPrintForm(L("FormStampaPRO"), parent)
{
    // Paired with the Release in the destructor; the look-up source of both edits comes from this
    // module.
    m_dm = TDMTabBase::Acquire();
    EdtEsercizio = AggiungiEsercizio();

    RGAnni = new controls::TCVRadioGroup(this);
    RGAnni->setObjectName(L("RGAnni"));
    RGAnni->SetItems({QString(), QString()});
    RGAnni->SetItemIndex(0);
    Parametri->addWidget(RGAnni);
    RGApp = new controls::TCVRadioGroup(this);
    RGApp->setObjectName(L("RGApp"));
    RGApp->SetItems({QString(), QString(), QString()});
    // These values run parallel to the three items: both sides, revenue, expenditure. FiltroParte
    // reads the empty one as no filter.
    RGApp->Values = {QString(), L("E"), L("S")};
    RGApp->SetItemIndex(0);
    Parametri->addWidget(RGApp);

    auto* box = TrCaption(new QGroupBox(this), QT_TR_NOOP("Centro di Responsabilità "), tr);
    box->setObjectName(L("GBCdR"));
    auto* g = new QGridLayout(box);
    // Makes one row of the range and stores the new controls in the members passed by reference.
    auto edit = [&](controls::TCVEdit*& e, const char* name, QLabel*& des, const char* desName, QPushButton*& link, const char* linkName,
                    int row, const char* caption) {
        e = new controls::TCVEdit(box);
        e->setObjectName(QString::fromLatin1(name));
        e->SetEditMask(L("0000"));
        e->setMaxLength(4);
        e->SetMandatory(true);
        e->SetLookupSource(m_dm->DSCentriResp);
        e->SetLookupField(L("NUMCDR"));
        des = new QLabel(box);
        des->setObjectName(QString::fromLatin1(desName));
        // the caption opens the look-up, as a link does
        link = TrCaption(new QPushButton(box), caption, tr);
        link->setObjectName(QString::fromLatin1(linkName));
        link->setFlat(true);
        link->setAutoDefault(false);
        link->setCursor(Qt::PointingHandCursor);
        g->addWidget(link, row, 0);
        g->addWidget(e, row, 1);
        g->addWidget(des, row, 2);
        // The lambda copies the two pointers. They are already set here and remain valid after
        // this helper returns, which captured references to its parameters would not guarantee.
        connect(e, &QLineEdit::textChanged, this, [this, e, des] { MostraCentro(e, des); });
    };
    edit(EdtCodCdRInizio, "EdtCodCdRInizio", LblDesCdRInizio, "LblDesCdRInizio", LblTitInizio, "LblTitInizio", 0, QT_TR_NOOP("Da"));
    edit(EdtCodCdRFine, "EdtCodCdRFine", LblDesCdRFine, "LblDesCdRFine", LblTitFine, "LblTitFine", 1, QT_TR_NOOP("A"));
    Parametri->addWidget(box);

    CBOrdinamento = AggiungiOrdinamento();
    connect(LblTitInizio, &QPushButton::clicked, this, [this] { lookUp(EdtCodCdRInizio, LblDesCdRInizio, EdtCodCdRFine); });
    connect(LblTitFine, &QPushButton::clicked, this, [this] { lookUp(EdtCodCdRFine, LblDesCdRFine, CBOrdinamento); });
    connect(CBOrdinamento, &QComboBox::currentIndexChanged, this, [this] { CBOrdinamentoChange(); });

    BtnStampaAnteprima = AggiungiCopertina();
    connect(BtnStampaAnteprima, &QPushButton::clicked, this, [this] { StampaCopertina(); });

    // the standard layouts only: no custom copy, no editor
    SetCopiaPersonaleAmmessa(false);
    m_orderField = L("CODCDR");
    // Sets the first caption by hand, since retranslateUi does not touch the order in this form.
    CBOrdinamentoChange();
    retranslateUi();
}

TFormStampaPRO::~TFormStampaPRO()
{
    // The list is closed while the module is still held; m_dm must not be used after Release.
    m_dm->CfCentriResp->close();
    TDMTabBase::Release();
}

void TFormStampaPRO::ShowForm(const QString& caption, const QString& user)
{
    TFormStampaPRO form;
    form.Setup(caption, user);
    if (form.Apri())
        form.exec();
}

bool TFormStampaPRO::Apri()
{
    // Without the list there is nothing to choose from, so the defaults are not set and ShowForm
    // does not run the dialog.
    if (!ApriElenco(m_dm->CfCentriResp))
        return false;
    Inizializza();
    LeggiOpzione();
    return true;
}

void TFormStampaPRO::showEvent(QShowEvent* event)
{
    // The option is read again at each showing, so a form kept and shown later works with its
    // present value.
    LeggiOpzione();
    TBudgetPrintForm::showEvent(event);
}

// A missing option becomes an empty text, which IntestazioniParte treats as the new
// classification, because only "N" selects the old one.
void TFormStampaPRO::LeggiOpzione() { m_dlgs118 = print::PrintOptions().option(L("CODSTPDLGS118")).value_or(QString()).trimmed(); }

// Resets the range and the year only; the order and the side are reset by Abbandona.
void TFormStampaPRO::Inizializza()
{
    EdtCodCdRInizio->SelectFirstValue();
    EdtCodCdRFine->SelectLastValue();
    print::ImpostaAnnoDaApprovazione(print::PrintOptions(), *EdtEsercizio);
}

void TFormStampaPRO::Abbandona()
{
    CBOrdinamento->setCurrentIndex(0);
    // Called directly because the combo sends no signal when its index was already 0. The choice
    // between one year and two is left as it was.
    CBOrdinamentoChange();
    RGApp->SetItemIndex(0);
    Inizializza();
}

// Sets the field that InviaStampa places right after the year, and the caption for the cover. The
// caption depends on the print language as well as on the combo, so both kinds of print call this
// again before they use it.
void TFormStampaPRO::CBOrdinamentoChange()
{
    const bool german = PrintLanguage() == QLatin1Char('1');
    if (CBOrdinamento->currentIndex() == 1) {
        m_orderField = L("MAXDESCDR");
        m_orderCaption = german ? L("Nach Beschr. der Verantwortungsstelle geordnet") : L("Ordinato per descr. centro di resp.");
    } else {
        m_orderField = L("CODCDR");
        m_orderCaption = german ? L("Nach Kenn. der Verantwortungsstelle geordnet") : L("Ordinato per cod. centro di resp.");
    }
}

// Gives -1 when the installation is not bilingual. On a bilingual one '0' gives 0 and '1' gives 1,
// while a character that is no digit, such as '-', gives -1 too.
int TFormStampaPRO::LinguaStampa() const { return InstallazioneBilingue() ? PrintLanguage().digitValue() : -1; }

// The year after the last approved one: 2023 gives "2024". An option that is missing or not a
// number gives an empty text.
QString TFormStampaPRO::AnnoSuccessivoApprovazione() const
{
    bool ok = false;
    const qint64 year = print::PrintOptions().option(L("ANNOAPPBIL")).value_or(QString()).trimmed().toLongLong(&ok);
    return ok ? QString::number(year + 1) : QString();
}

QString TFormStampaPRO::TitoloPRO() const
{
    // compared as texts, as the year is typed
    const bool approved = EdtEsercizio->GetText().trimmed().compare(AnnoSuccessivoApprovazione()) < 0;
    if (LinguaStampa() == 1)
        return approved ? L("EINNAHMEKONTEN - UND ZIELSETZUNGENZUERKENNUNGSPLAN") : L("EINNAHMEKONTEN- UND ZIELSETZUNGENZUERKENNUNGSPLAN -- Vorschlag ");
    return approved ? L("P.R.O. - PIANO DI ATTRIBUZIONE RISORSE E OBIETTIVI") : L("Proposta di P.R.O. - PIANO DI ATTRIBUZIONE RISORSE E OBIETTIVI");
}

// Gives the captions of the classification levels for one side. A language outside -1 to 1 returns
// an empty result, which the caller recognises by its empty app; -1 and 0 both give Italian.
TFormStampaPRO::Intestazioni TFormStampaPRO::IntestazioniParte(const QString& side, const QString& option, const QString& sct, int language)
{
    if (language < -1 || language > 1)
        return {};
    const bool german = language == 1;
    auto w = [german](const char* italian, const char* deutsch) { return L(german ? deutsch : italian); };
    const bool old = option == QLatin1String("N");
    const bool thirdParties = sct == QLatin1String("S");
    if (side != QLatin1String("E")) {
        const QString app = w("SPESE", "AUSGABEN");
        if (!old)
            return {app, L("Mis."), L("Pro."), L("Tit."), w("Mac.", "Mak."), false};
        // The old classification names the second level after the chapter for services on behalf
        // of others. For "S", "N", "S" in Italian the result is SPESE, Tit., Cap., Ser., Int., and
        // only this case can set the final flag, which PreparaTemplate tests as capitolo.
        return {app, L("Tit."), thirdParties ? w("Cap.", "Kap.") : w("Fun.", "Auf."), w("Ser.", "Dien."), L("Int."), thirdParties};
    }
    const QString app = w("ENTRATE", "EINNAHMEN");
    // Revenue has no fourth level, so that caption stays empty in both classifications.
    if (!old)
        return {app, L("Tit."), w("Tip.", "Typ."), w("Cat.", "Kat."), QString(), false};
    return {app, L("Tit."), thirdParties ? w("Cap.", "Kap.") : w("Cat.", "Kat."), w("Ris.", "Ein."), QString(), false};
}

QString TFormStampaPRO::TemplateName() const { return RGAnni->ItemIndex() == 1 ? L(kTemplatePrec) : L(kTemplate); }

// Returns a condition on the side, or an empty text for both sides. Only the literals E and S ever
// reach the SQL: a value that is neither empty nor E becomes APP = 'S'.
QString TFormStampaPRO::FiltroParte() const
{
    const QString side = RGApp->GetValue();
    return side.isEmpty() ? QString() : QStringLiteral("APP = '%1'").arg(side == QLatin1String("E") ? L("E") : L("S"));
}

// Shows the description of the centre while its code is typed. The code is compared as a number,
// so 0012 finds centre 12. An unreadable or unknown code, or a closed list, empties the label. The
// field is read from the row where locate has just stopped, which also moves the shared list.
void TFormStampaPRO::MostraCentro(controls::TCVEdit* edit, QLabel* des)
{
    bool ok = false;
    const qint64 number = edit->GetText().trimmed().toLongLong(&ok);
    TDataSet* centres = m_dm->CfCentriResp;
    des->setText(ok && centres->active() && centres->locate(L("NUMCDR"), number) ? centres->fieldByName(L("DESCDR"))->displayText() : QString());
}

void TFormStampaPRO::lookUp(controls::TCVEdit* edit, QLabel* des, QWidget* next)
{
    CercaEstremo(edit, des, m_dm->DSCentriResp, L("NumCdR"), L("DesCdR"), next);
}

bool TFormStampaPRO::InviaStampa()
{
    // Takes the focus off the edit being typed in before the fields are checked.
    CBOrdinamento->setFocus();
    if (!table::CheckMandatoryEdits(this))
        return false;
    CBOrdinamentoChange();
    // The frame appears only after the mandatory fields have passed; from here each failed call
    // has to hide it before it returns.
    forms::ShowWaitFrame(fcStatusBarDown, 2);
    const QString year = EdtEsercizio->GetText().trimmed(), from = EdtCodCdRInizio->GetText().trimmed(), to = EdtCodCdRFine->GetText().trimmed();
    PrintData data;
    data.keyFields = L("ESER");
    // The centre's sort field goes between the year and the side, so each centre's rows stay
    // together with its sides apart inside it.
    data.orderFields = L("ESER;") + m_orderField + L(";APP;MAXCODTIT;CODCATFNZ;CODSERRIS;MAXCODINT");
    QStringList filter;
    // The two prints differ in stored function, view, column names and layout, so a column added
    // to one has to be looked up under its own name in the other.
    if (RGAnni->ItemIndex() == 1) {
        QStringList args{year, from, to, GetSessionCode()};
        if (!CallStoredFunction(BudgetProc(), L("PKCONTSTAMPA"), L("fnCFSTAMPAPROPREC"), args)) {
            forms::HideWaitFrame();
            return false;
        }
        data.view = L(kViewPrec);
        data.languageColumns = {L("MAXDESCDR"), L("DESTIT"), L("DESCATFNZ"), L("DESSERRIS"), L("DESINT")};
        data.amountColumns = {L("STANZINIPREC"), L("IMPACCPREC"), L("STANZINI"), L("IMPACC")};
        data.templateFile = L(kTemplatePrec);
        // the view holds every session's rows: this session's only, its code bound
        filter << L("CODSES = :CODSES");
    } else {
        // The last argument is a placeholder: position 5 holds the name of the view after the
        // call.
        QStringList args{year, from, to, GetSessionCode(), L("N"), L("?")};
        if (!CallStoredFunction(BudgetProc(), L("PKCONTSTAMPA"), L("fnVWPRNCfCapitoliPEGUEB"), args)) {
            forms::HideWaitFrame();
            return false;
        }
        data.view = args.value(5);
        data.languageColumns = {L("MAXDESCDR"), L("MAXDESTIT"), L("DESCATFNZ"), L("DESSERRIS"), L("MAXDESINT")};
        data.amountColumns = {L("SUMSTANZINI"), L("ATTUALE"), L("SUMIMPACC"), L("OBIETTIVO"), L("TOTSUCODBIL")};
        data.templateFile = L(kTemplate);
    }
    if (!FiltroParte().isEmpty())
        filter << FiltroParte();
    // For the year before and revenue only this gives CODSES = :CODSES AND APP = 'E'; with no
    // conditions it stays empty.
    data.filterSql = filter.join(L(" AND "));
    // The value is bound only when the text has its placeholder, and as a number.
    if (data.filterSql.contains(L(":CODSES")))
        data.filterValues.insert(L("CODSES"), GetSessionCode().toLongLong());
    return EseguiReport(data);
}

void TFormStampaPRO::PreparaTemplate(report::ReportDefinition& report, const PrintData& data)
{
    // The layout is recognised from the data of this print and not from the radio group, so the
    // changes below fit the template actually sent.
    const bool previous = data.templateFile == QLatin1String(kTemplatePrec);
    const int language = LinguaStampa();
    if (!previous && language >= -1 && language <= 1)
        if (auto* c = report.component(L("ppTitoloPRO")))
            c->text = TitoloPRO();

    // the side's headings by the row that starts it: side, classification, services on behalf of others
    const Intestazioni eS = IntestazioniParte(L("E"), m_dlgs118, L("S"), language), e = IntestazioniParte(L("E"), m_dlgs118, L("N"), language),
                       sS = IntestazioniParte(L("S"), m_dlgs118, L("S"), language), s = IntestazioniParte(L("S"), m_dlgs118, L("N"), language);
    // For a language without captions the headings stay as the layout has them.
    if (!e.app.isEmpty()) {
        const QString suffix = previous ? L("1") : QString();
        // Pairs each component's name with the caption it takes. In the layout with the year
        // before four of the names end in 1, while the first level has a name of its own there.
        const struct {
            QString name, Intestazioni::*text;
        } headings[] = {
            {L("RptLblApp") + suffix, &Intestazioni::app},
            {previous ? L("ppLabel9") : L("ppLabel3"), &Intestazioni::livello1},
            {L("ppCatFnz") + suffix, &Intestazioni::livello2},
            {L("ppSerRis") + suffix, &Intestazioni::livello3},
            {L("ppInt") + suffix, &Intestazioni::livello4},
        };
        for (const auto& h : headings)
            if (auto* c = report.component(h.name)) {
                // The heading stops showing a field and takes an expression, since the right
                // caption changes from row to row with the side and the flag.
                c->field.clear();
                c->expr = BySideAndFlag(Quoted(eS.*h.text), Quoted(e.*h.text), Quoted(sS.*h.text), Quoted(s.*h.text));
            }
    }

    // one language of the descriptions: the version of the print's language where the rows carry it,
    // what the screens show where that version is empty
    const QString version = language < 0 || !Stampe()->findField(data.languageColumns.value(0) + L("__0")) ? QString()
                                                                                                               : L("__") + QString::number(language);
    // For German and DESTIT this gives if(empty(DESTIT__1), DESTIT, DESTIT__1); without a language
    // version it gives the plain column name.
    auto described = [&version](const QString& column) {
        return version.isEmpty() ? column : L("if(empty(%1%2), %1, %1%2)").arg(column, version);
    };
    for (report::Band* band : report.allBands())
        for (report::Component& c : band->components)
            if (!version.isEmpty() && data.languageColumns.contains(c.field, Qt::CaseInsensitive)) {
                // The expression is built from the field's name, so it has to be set before the
                // field is cleared.
                c.expr = described(c.field);
                c.field.clear();
            }
    // an expenditure service on behalf of others in the old classification shows its intervention
    if (sS.capitolo) {
        // Only expenditure rows flagged as services on behalf of others are switched to the
        // intervention; the rest keep category or function. The description set here replaces the
        // expression the loop above may have given that component, and so goes through described
        // again.
        const QString suffix = previous ? L("1") : QString();
        const QString when = L("APP <> 'E' and SERVCONTOTERZI = 'S'");
        if (auto* c = report.component(L("ppcodcat") + suffix)) {
            c->field.clear();
            c->expr = L("if(%1, MAXCODINT, CODCATFNZ)").arg(when);
        }
        if (auto* c = report.component(L("ppdescat") + suffix)) {
            c->field.clear();
            // The intervention's description is DESINT in the view with the year before and
            // MAXDESINT in the other.
            c->expr = L("if(%1, %2, %3)").arg(when, described(previous ? L("DESINT") : L("MAXDESINT")), described(L("DESCATFNZ")));
        }
    }
    // the layout with the year before names its heading and coat of arms its own way
    if (previous) {
        const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
        if (auto* c = report.component(L("LblComune")))
            c->text = print::GetIntestazioneEnteLingue(print::PrintOptions(), false, &menu).value(0);
        if (auto* c = report.component(L("StmComune")))
            print::CaricaStemma(print::PrintOptions(), *c);
    }
    // with one side printed the centre is that side: its deviation is the side's
    if (previous && !FiltroParte().isEmpty())
        if (auto* c = report.component(L("ppPercentuale2")))
            c->field = L("PERCAPP");
}

bool TFormStampaPRO::StampaCopertina()
{
    // The print language may have changed since the order was last chosen, and the caption depends
    // on it.
    CBOrdinamentoChange();
    const bool german = LinguaStampa() == 1;
    // The names follow the order of the items in RGApp, and the index is kept within them when one
    // is picked.
    const QString sides[] = {german ? L("Einnahmen/Ausgabe") : L("Entrata/Spesa"), german ? L("Einnahmen") : L("Entrata"),
                             german ? L("Ausgabe") : L("Spesa")};
    const QString year = EdtEsercizio->GetText().trimmed();
    // With the year before, the year reads "fino al 2024" or "bis zum 2024" instead of 2024 alone.
    return InviaCopertina(L(kCover), {{L("ppLblDtaLavoro"), CurrentWorkDate().toString(L("dd/MM/yyyy"))},
                                      {L("LabelOrdinamento"), m_orderCaption},
                                      {L("ppApp"), sides[qBound(0, RGApp->ItemIndex(), 2)]},
                                      {L("ppEser"), RGAnni->ItemIndex() == 1 ? (german ? L("bis zum ") : L("fino al ")) + year : year},
                                      {L("ppCDRInizio"), EdtCodCdRInizio->GetText().trimmed()},
                                      {L("ppCDRFine"), EdtCodCdRFine->GetText().trimmed()}});
}

// Only the screen texts change here. The order captions are fixed Italian and German texts chosen
// by the print language, so they need no rebuilding.
void TFormStampaPRO::retranslateUi()
{
    TBudgetPrintForm::retranslateUi();
    EdtEsercizio->setToolTip(tr("Esercizio del P.R.O."));
    RGAnni->setToolTip(tr("Intervallo degli esercizi"));
    RGAnni->ItemButton(0)->setText(tr("Solo esercizio inserito"));
    RGAnni->ItemButton(1)->setText(tr("Con esercizio precedente"));
    RGApp->setTitle(tr(" Stampa "));
    RGApp->setToolTip(tr("Appartenenza da stampare"));
    RGApp->ItemButton(0)->setText(tr("Entrambe"));
    RGApp->ItemButton(1)->setText(tr("Entrata"));
    RGApp->ItemButton(2)->setText(tr("Spesa"));
    EdtCodCdRInizio->setToolTip(tr("Codice iniziale del C. di R."));
    EdtCodCdRFine->setToolTip(tr("Codice finale del C. di R."));
    CBOrdinamento->setItemText(0, tr("Codice del C. di R."));
    CBOrdinamento->setItemText(1, tr("Descrizione del C. di R."));
    BtnStampaAnteprima->setToolTip(tr("Stampa copertina"));
}

} // namespace corvan::budget
