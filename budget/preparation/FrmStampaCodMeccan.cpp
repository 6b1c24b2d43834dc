/*
 * Prints balances by budget code for revenue or expenditure, in a short form or with chapters, and
 * on request with earlier years. A stored function prepares rows of CFSALDICODMEC under a session
 * code; the form reads them back through the Stampe table, through a detail table for expenditure,
 * and through totals queries opened only when earlier years are included. The side chosen in RGApp
 * decides look-up sources, labels, columns and template. Apri has to run before the form is shown,
 * as it opens the code tables and reads the classification option. InviaStampa then closes old
 * data, calls the function, opens the new rows and lets EseguiReport attach them to the template.
 */
#include "budget/preparation/FrmStampaCodMeccan.h"

#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/main/FrmDMMain.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Render.h"
#include "platform/report/TemplateReader.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The main table, the expenditure detail and the totals queries all read this one table and tell
// their rows apart by CODSES.
const char* const kRows = "CFSALDICODMEC";

// The amount columns of one side. The same list builds the SUM columns of the totals and sets the
// column types of the tables, so a column added here reaches all of them and must exist in
// CFSALDICODMEC.
QStringList Amounts(bool revenue)
{
    return revenue ? QStringList{L("STANZINI"), L("VARIAZIONI"), L("ATTUALE"), L("ACCERTATO"), L("DISPATT"), L("REVEMESSE"), L("DISPREV")}
                   : QStringList{L("STANZINI"), L("VARIAZIONI"), L("ATTUALE"), L("IMPEGNATO"), L("DISPATT"), L("MANDEMESSI"), L("DISPMAND")};
}

// Ordered from the outermost code to the innermost, because totale groups by the first codes of
// the list: level 2 of expenditure means CODTIT and CODFNZ. Revenue has three levels, expenditure
// four.
QStringList Levels(bool revenue)
{
    return revenue ? QStringList{L("CODTIT"), L("CODCAT"), L("CODRIS")} : QStringList{L("CODTIT"), L("CODFNZ"), L("CODSER"), L("CODINT")};
}

// The text columns handed to setLanguageFields in a bilingual installation; the two chapter
// columns come in only for the detailed print.
QStringList LanguageColumns(bool revenue, bool detailed)
{
    QStringList c = detailed ? QStringList{L("CDR"), L("DESANAGRCAP")} : QStringList();
    c << L("DESTIT");
    if (revenue)
        c << L("DESCAT") << L("DESRIS");
    else
        c << L("DESFNZ") << L("DESSER") << L("DESINT");
    return c;
}

} // namespace

TFormStampaCodMeccan::TFormStampaCodMeccan(QWidget* parent) : TBudgetPrintForm(L("FormStampaCodMeccan"), parent)
{
    // Paired with the Release in the destructor.
    m_dm = TDMTabBase::Acquire();
    m_peg = std::make_unique<TDMPEG>();

    EdtEsercizio = new controls::TCVEdit(this);
    EdtEsercizio->setObjectName(L("EdtEsercizio"));
    EdtEsercizio->SetEditMask(L("9999"));
    EdtEsercizio->setMaxLength(4);
    EdtEsercizio->SetMandatory(true);
    auto* yearRow = new QHBoxLayout;
    auto* yearLabel = TrCaption(new QLabel(this), QT_TR_NOOP("Esercizio"), tr);
    yearLabel->setBuddy(EdtEsercizio);
    yearRow->addWidget(yearLabel);
    yearRow->addWidget(EdtEsercizio);
    yearRow->addStretch();
    Parametri->addLayout(yearRow);

    auto* choices = new QHBoxLayout;
    RGApp = new controls::TCVRadioGroup(this);
    RGApp->setObjectName(L("RGApp"));
    RGApp->SetItems({QString(), QString()});
    // These codes, not the captions, are what GetValue returns. They go to the stored function as
    // they are and decide the side wherever the form tests for "S".
    RGApp->Values = {L("E"), L("S")};
    RGApp->SetItemIndex(0);
    choices->addWidget(RGApp);
    RGTipologia = new controls::TCVRadioGroup(this);
    RGTipologia->setObjectName(L("RGTipologia"));
    RGTipologia->SetItems({QString(), QString()});
    // "2" is the detailed print, the value Dettagliata tests for.
    RGTipologia->Values = {L("1"), L("2")};
    RGTipologia->SetItemIndex(0);
    choices->addWidget(RGTipologia);
    Parametri->addLayout(choices);

    CBVariazioni = TrCaption(new QCheckBox(this), QT_TR_NOOP(" Considera anche le variazioni al bilancio NON ancora approvate?"), tr);
    CBVariazioni->setObjectName(L("CBVariazioni"));
    Parametri->addWidget(CBVariazioni);
    CBRes = TrCaption(new QCheckBox(this), QT_TR_NOOP(" Considera ANCHE RESIDUI"), tr);
    CBRes->setObjectName(L("CBRes"));
    // Earlier years are offered only with chapters; RGTipologiaChange shows the box.
    CBRes->setVisible(false);
    Parametri->addWidget(CBRes);

    auto* box = TrCaption(new QGroupBox(this), QT_TR_NOOP("Cod. di Bilancio "), tr);
    box->setObjectName(L("GBCodBilancio"));
    auto* g = new QGridLayout(box);
    // Takes the member pointer by reference, so creating the edit also fills the form's field; the
    // returned pointer goes straight into the grid.
    auto edit = [&](controls::TCVEdit*& e, const char* name) {
        e = new controls::TCVEdit(box);
        e->setObjectName(QString::fromLatin1(name));
        e->SetEditMask(L("9999"));
        e->setMaxLength(4);
        return e;
    };
    auto find = [&](QPushButton*& b, const char* name, const char* caption) {
        b = TrCaption(new QPushButton(box), caption, tr);
        b->setObjectName(QString::fromLatin1(name));
        // Otherwise pressing Enter in the dialog could trigger a look-up button, since push
        // buttons in a dialog are auto-default.
        b->setAutoDefault(false);
        b->setFlat(true);
        return b;
    };
    // Holds the addresses of the form's pointers, not the widgets, which do not exist until the
    // loop below creates them.
    struct RowDef {
        QLabel** label;
        const char* labelName;
        controls::TCVEdit **from, **to;
        const char *fromName, *toName;
        QPushButton **fromLkp, **toLkp;
        const char *fromLkpName, *toLkpName;
    };
    // One row per code level, outermost first. The position becomes the level passed to LookUp. In
    // the last row LDa and LA are look-up buttons like those above, despite their label-like
    // names.
    const RowDef rows[] = {
        {&LTitolo, "LTitolo", &EdtTitoloI, &EdtTitoloF, "EdtTitoloI", "EdtTitoloF", &LkpTitInizioE, &LkpTitFineE, "LkpTitInizioE", "LkpTitFineE"},
        {&LCategoria, "LCategoria", &EdtCategoriaI, &EdtCategoriaF, "EdtCategoriaI", "EdtCategoriaF", &LkpCatInizioE, &LkpCatFineE, "LkpCatInizioE",
         "LkpCatFineE"},
        {&LRisorsa, "LRisorsa", &EdtRisorsaI, &EdtRisorsaF, "EdtRisorsaI", "EdtRisorsaF", &LkpRisInizioE, &LkpRisFineE, "LkpRisInizioE", "LkpRisFineE"},
        {&LIntervento, "LIntervento", &EdtInterventoI, &EdtInterventoF, "EdtInterventoI", "EdtInterventoF", &LDa, &LA, "LDa", "LA"},
    };
    int r = 0;
    for (const RowDef& d : rows) {
        *d.label = new QLabel(box);
        (*d.label)->setObjectName(QString::fromLatin1(d.labelName));
        g->addWidget(*d.label, r, 0);
        g->addWidget(find(*d.fromLkp, d.fromLkpName, QT_TR_NOOP("Da")), r, 1);
        g->addWidget(edit(*d.from, d.fromName), r, 2);
        g->addWidget(find(*d.toLkp, d.toLkpName, QT_TR_NOOP("A")), r, 3);
        g->addWidget(edit(*d.to, d.toName), r, 4);
        // The lambdas need a copy for their own row, as r keeps counting. They also capture the
        // edits by value, which works because the edits were created a few lines earlier.
        const int level = r;
        connect(*d.fromLkp, &QPushButton::clicked, this, [this, level, e = *d.from] { LookUp(level, e); });
        connect(*d.toLkp, &QPushButton::clicked, this, [this, level, e = *d.to] { LookUp(level, e); });
        ++r;
    }
    Parametri->addWidget(box);
    Parametri->addStretch();

    // Uses the application's shared data source when there is one and otherwise creates its own
    // over Stampe. The expenditure detail takes it as its master.
    m_dsStampe = DMMain && DMMain->DSStampe ? DMMain->DSStampe : new TDataSource(Stampe(), this);
    // Has no table name yet; InviaStampa sets it up, and only for expenditure.
    CfDettaglioTit = new TCVOraTable(BudgetSession(), QString(), this);
    CfDettaglioTit->setObjectName(L("CfDettaglioTit"));
    // Each row gives the field to fill, the object name, the side, the number of codes to group by
    // (0 for the whole side) and whether earlier years are summed. EseguiReport uses the object
    // name as the pipeline name, so renaming a query cuts it off from the layouts that refer to
    // it.
    const struct {
        TCVOraQuery** q;
        const char* name;
        bool revenue;
        int level;
        bool residues;
    } totals[] = {
        {&QTotTitEComp, "QTotTitEComp", true, 1, false}, {&QTotTitERes, "QTotTitERes", true, 1, true},
        {&QtotCatComp, "QtotCatComp", true, 2, false},   {&QTotCatRes, "QTotCatRes", true, 2, true},
        {&QTotRisComp, "QTotRisComp", true, 3, false},   {&QTotRisRes, "QTotRisRes", true, 3, true},
        {&QTotEComp, "QTotEComp", true, 0, false},       {&QTotERes, "QTotERes", true, 0, true},
        {&QTotTitSComp, "QTotTitSComp", false, 1, false}, {&QTotTitSRes, "QTotTitSRes", false, 1, true},
        {&QTotFnzComp, "QTotFnzComp", false, 2, false},  {&QTotFnzRes, "QTotFnzRes", false, 2, true},
        {&QTotSerComp, "QTotSerComp", false, 3, false},  {&QTotSerRes, "QTotSerRes", false, 3, true},
        {&QTotIntComp, "QTotIntComp", false, 4, false},  {&QTotIntRes, "QTotIntRes", false, 4, true},
        {&QTotSComp, "QTotSComp", false, 0, false},      {&QTotSRes, "QTotSRes", false, 0, true},
    };
    for (const auto& t : totals)
        *t.q = totale(t.name, t.revenue, t.level, t.residues);

    // Connected after the first SetItemIndex calls, so that building the form does not run the
    // handlers before the edits exist and Apri has opened the code tables.
    for (int i = 0; i < 2; ++i) {
        connect(RGApp->ItemButton(i), &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RGAppChange();
        });
        connect(RGTipologia->ItemButton(i), &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                RGTipologiaChange();
        });
    }
    retranslateUi();
    // the balances always print the standard layouts of the print's language
    SetCopiaPersonaleAmmessa(false);
}

// The form's own data sets are closed first; the shared module is released last, and m_dm must not
// be used after that.
TFormStampaCodMeccan::~TFormStampaCodMeccan()
{
    chiudiTotali();
    CfDettaglioTit->close();
    m_peg->CfAnagraficaUEB->close();
    TDMTabBase::Release();
}

// Each totals query sums the session's rows by the codes of its level (none: the whole side), of the
// year or of the earlier years; the layouts pick a level's row by its codes.
TCVOraQuery* TFormStampaCodMeccan::totale(const char* name, bool revenue, int level, bool residues)
{
    // For example, QtotCatComp asks for level 2 of revenue, current year: it selects CODTIT,
    // CODCAT and sums such as SUMSTANZINI, with ESER = :ESER, grouped by CODTIT, CODCAT.
    // QTotCatRes differs only in ESER < :ESER.
    const QStringList codes = Levels(revenue).mid(0, level);
    QStringList select = codes;
    // A null amount counts as 0, so a group whose amounts are all null still sums to 0.
    for (const QString& a : Amounts(revenue))
        select << QStringLiteral("SUM(COALESCE(%1, 0)) AS SUM%1").arg(a);
    QString sql = L("SELECT ") + select.join(L(", ")) + L(" FROM ") + L(kRows) + L(" WHERE CODSES = :CODSES AND ESER ")
        + (residues ? L("<") : L("=")) + L(" :ESER");
    // Level 0 has no codes and no GROUP BY, and so returns exactly one row for the side.
    if (!codes.isEmpty())
        sql += L(" GROUP BY ") + codes.join(L(", "));
    auto* q = new TCVOraQuery(BudgetSession(), sql, this);
    q->setObjectName(QString::fromLatin1(name));
    for (const QString& a : Amounts(revenue))
        q->setColumnType(L("SUM") + a, FieldType::Amount);
    // Registers the query for closing, for opening by side and for attaching to the report; a
    // query missing from this list would never be printed.
    m_totali.push_back({q, revenue, residues});
    return q;
}

void TFormStampaCodMeccan::chiudiTotali()
{
    for (const Totale& t : m_totali)
        t.query->close();
}

// The form is built without a parent. When Apri finds no units it has already shown the message,
// and the dialog never appears.
void TFormStampaCodMeccan::ShowForm(QWidget* owner, const QString& caption, const QString& user)
{
    Q_UNUSED(owner);
    TFormStampaCodMeccan form;
    form.Setup(L(" Stampa ") + caption, user);
    form.m_user = user;
    if (form.Apri())
        form.exec();
}

bool TFormStampaCodMeccan::Apri()
{
    m_peg->CfAnagraficaUEB->close();
    // Revenue units ("E") sort before expenditure units ("S"), so the first record, which sets the
    // starting side below, is an expenditure one only if no unit has a lower code. The order is
    // set while the data set is closed.
    m_peg->CfAnagraficaUEB->setOrderBy(L("APP, UEB"));
    m_peg->CfAnagraficaUEB->open();
    // The module is shared, so a code table may already be open; only the closed ones are opened.
    for (TCVOraQuery* q : {m_dm->CfTitoli, m_dm->CfCategorie, m_dm->CfRisorse, m_dm->CfInterventi, m_dm->CfServizi, m_dm->Titoli, m_dm->Tipologie,
                           m_dm->Categorie, m_dm->Missioni, m_dm->Programmi, m_dm->Macroaggreg})
        if (!q->active())
            q->open();
    if (m_peg->CfAnagraficaUEB->isEmpty()) {
        forms::HideWaitFrame();
        ShowMsgDlg(tr("Stampa Codice Meccanografico"), tr("Dati non trovati"), IconWarning, BtnOk);
        return false;
    }
    // read before the side is first laid out, so that the first opening shows the right levels
    m_opzione118 = print::PrintOptions().option(L("CODSTPDLGS118")).value_or(QString()).trimmed().toUpper();
    print::ImpostaAnnoDaApprovazione(print::PrintOptions(), *EdtEsercizio);
    // the side starts as the register's first unit (the form never writes the register)
    const int side = RGApp->Values.indexOf(m_peg->CfAnagraficaUEB->fieldByName(L("APP"))->asString().trimmed().toUpper());
    RGApp->SetItemIndex(side < 0 ? 0 : side);
    // Called directly because the constructor already selected item 0: selecting it again toggles
    // nothing, and the look-ups would stay unbound.
    RGAppChange();
    return true;
}

bool TFormStampaCodMeccan::Dettagliata() const { return RGTipologia->GetValue() == QLatin1String("2"); }

// Both conditions count, so the short print never includes earlier years, whatever the state of
// the check box.
bool TFormStampaCodMeccan::ConResidui() const { return Dettagliata() && CBRes->isChecked(); }

// With earlier years the year comes last, which keeps all the years of one chapter next to each
// other; otherwise the rows run year by year.
QString TFormStampaCodMeccan::OrderFields() const
{
    if (!Dettagliata())
        return L("ESER;UEB");
    return ConResidui() ? L("UEB;CAP;ART;ESER") : L("ESER;UEB;CAP;ART");
}

// Built from side and kind: expenditure with chapters and earlier years gives
// RptCodMeccSCapRes.rtm, short revenue gives RptCodMeccE.rtm. ConResidui implies Dettagliata, so
// CapRes needs no test of its own.
QString TFormStampaCodMeccan::TemplateName() const
{
    const QString side = RGApp->GetValue() == QLatin1String("S") ? L("S") : L("E");
    QString name = L("RptCodMecc") + side;
    if (Dettagliata())
        name += ConResidui() ? L("CapRes") : L("Cap");
    return name + L(".rtm");
}

// Adapts the form to the chosen side and may be run repeatedly. It empties the code ranges, since
// they belong to the other side's tables, then rebinds the look-ups and finally refreshes the
// labels, which depend on the side as well.
void TFormStampaCodMeccan::RGAppChange()
{
    const bool spesa = RGApp->GetValue() == QLatin1String("S");
    const QString side = spesa ? L("S") : L("E");
    for (controls::TCVEdit* e :
         {EdtTitoloI, EdtTitoloF, EdtCategoriaI, EdtCategoriaF, EdtRisorsaI, EdtRisorsaF, EdtInterventoI, EdtInterventoF})
        e->SetText(QString());
    // Revenue has only three code levels, so the whole fourth row disappears.
    for (QWidget* w : std::initializer_list<QWidget*>{EdtInterventoI, EdtInterventoF, LIntervento, LDa, LA})
        w->setVisible(spesa);
    // a branch that sets no filter clears the one an earlier branch left on the edit
    auto bind = [&](controls::TCVEdit* from, controls::TCVEdit* to, TDataSource* source, const char* key, bool filtered) {
        for (controls::TCVEdit* e : {from, to}) {
            e->SetLookupSource(source);
            e->SetLookupField(L(key));
            e->Filter = filtered ? L("APP = '") + side + L("'") : QString();
            e->Filtered = filtered;
        }
    };
    // In this classification the title moves to the third row for expenditure, behind mission and
    // programme. That is why EdtRisorsaI and EdtRisorsaF then look up titles, narrowed to the side
    // because revenue reads the same source.
    if (Classificazione118()) {
        if (!spesa) {
            bind(EdtTitoloI, EdtTitoloF, m_dm->DSTit118, "CODICE", true);
            bind(EdtCategoriaI, EdtCategoriaF, m_dm->DSTipologie, "CODICE", false);
            bind(EdtRisorsaI, EdtRisorsaF, m_dm->DSCategorie118, "CODICE", false);
        } else {
            bind(EdtTitoloI, EdtTitoloF, m_dm->DSMissioni, "CODICE", false);
            bind(EdtCategoriaI, EdtCategoriaF, m_dm->DSProgrammi, "CODICE", false);
            bind(EdtRisorsaI, EdtRisorsaF, m_dm->DSTit118, "CODICE", true);
            bind(EdtInterventoI, EdtInterventoF, m_dm->DSMacroaggreg, "CODICE", false);
        }
    } else {
        // Titles and categories come from the same sources for both sides and need the side
        // filter; the rows below have a source of their own for each side.
        bind(EdtTitoloI, EdtTitoloF, m_dm->DSTitoli, "CODTIT", true);
        bind(EdtCategoriaI, EdtCategoriaF, m_dm->DsCategorie, "CODCAT", true);
        if (!spesa) {
            bind(EdtRisorsaI, EdtRisorsaF, m_dm->DsRisorse, "CODRIS", false);
        } else {
            bind(EdtRisorsaI, EdtRisorsaF, m_dm->DsServizi, "CODSER", false);
            bind(EdtInterventoI, EdtInterventoF, m_dm->DSInterventi, "CODINT", false);
        }
    }
    retranslateUi();
    RefreshCustom();
}

void TFormStampaCodMeccan::RGTipologiaChange()
{
    const bool detailed = Dettagliata();
    CBRes->setVisible(detailed);
    // Unticked as well as hidden, so that returning to the detailed print starts without earlier
    // years.
    if (!detailed)
        CBRes->setChecked(false);
    RefreshCustom();
}

// Resets side, code ranges, year and the choice on unapproved variations; the kind of print stays
// as chosen. RGAppChange is called directly because it must empty the ranges even when revenue was
// already selected.
void TFormStampaCodMeccan::Abbandona()
{
    CBVariazioni->setChecked(false);
    RGApp->SetItemIndex(0);
    RGAppChange();
    print::ImpostaAnnoDaApprovazione(print::PrintOptions(), *EdtEsercizio);
}

bool TFormStampaCodMeccan::LookUp(int level, controls::TCVEdit* edit)
{
    const bool spesa = RGApp->GetValue() == QLatin1String("S");
    // the rows whose look-up is narrowed to the side
    bool withSide = false;
    if (!Classificazione118())
        withSide = level <= 1;
    else
        withSide = level == 0 || (spesa && level == 2);
    table::TPar par;
    if (withSide)
        par.AddParam(RGApp->objectName(), L("APP"), RGApp->GetValue(), L("IN"), true);
    // Field and source are read from the edit, where RGAppChange put them, so the look-up follows
    // side and classification without a table list of its own. The edit's current text goes along
    // as the starting value.
    par.AddParam(edit->objectName(), edit->LookupField(), edit->GetText().trimmed(), L("OUT"));
    return table::ShowLookUp(this, par, edit->LookupSource(), windowTitle(), m_user);
}

bool TFormStampaCodMeccan::InviaStampa()
{
    // Stops before anything is closed or sent to the server, so the previous rows stay untouched.
    if (!table::CheckMandatoryEdits(this))
        return false;
    const bool revenue = RGApp->GetValue() != QLatin1String("S");
    const QString session = GetSessionCode();
    // The order is that of the stored function's parameters: year, side, four from/to pairs, kind,
    // variations ("1" with the unapproved ones, "2" without), earlier years, session and two "?"
    // entries. An empty edit is passed as an empty string; for revenue the last pair is always
    // empty, because RGAppChange clears it and hides it.
    QStringList args{EdtEsercizio->GetText().trimmed(), RGApp->GetValue()};
    for (controls::TCVEdit* e :
         {EdtTitoloI, EdtTitoloF, EdtCategoriaI, EdtCategoriaF, EdtRisorsaI, EdtRisorsaF, EdtInterventoI, EdtInterventoF})
        args << e->GetText().trimmed();
    args << RGTipologia->GetValue() << (CBVariazioni->isChecked() ? L("1") : L("2")) << (ConResidui() ? L("S") : L("N")) << session << L("?")
         << L("?");
    // the rows of an earlier print are read no more: the server replaces them
    chiudiTotali();
    // Also keeps the detail out of a revenue print that follows an expenditure one, since
    // EseguiReport attaches it only while it is active.
    CfDettaglioTit->close();
    Stampe()->close();
    if (!CallStoredFunction(BudgetProc(), L("PKCONTSTAMPA"), Classificazione118() ? L("fnVwPRNSaldiCodMec118") : L("fnVwPRNSaldiCodMec"), args))
        return false;
    // Shown only after the function has succeeded, so the failing return above has no frame to
    // hide.
    forms::ShowWaitFrame(fcStatusBarDown, 2);
    const QStringList language = InstallazioneBilingue() ? LanguageColumns(revenue, Dettagliata()) : QStringList();

    TCVOraTable* stampe = Stampe();
    stampe->setTableName(L(kRows));
    stampe->setKeyFields(revenue ? L("ID") : L("ESER"));
    stampe->setOrderFields(OrderFields());
    stampe->setLanguageFields(language);
    for (const QString& a : Amounts(revenue))
        stampe->setColumnType(a, FieldType::Amount);
    // Limits the table to the rows of this session; the value is the same session code the
    // function was given.
    stampe->setFilterSql(L("CODSES = :CODSES"));
    stampe->paramByName(L("CODSES")).setAsInteger(session.toLongLong());
    stampe->open();
    if (ConResidui())
        PreparaTotaliResidui();
    // Expenditure layouts read the same rows a second time, ordered by year and CODFNZ. Only
    // CODSES is bound here; ESER is the field shared with the master source, which is set before
    // opening.
    if (!revenue) {
        CfDettaglioTit->setTableName(L(kRows));
        CfDettaglioTit->setKeyFields(L("ID"));
        CfDettaglioTit->setOrderFields(L("ESER;CODFNZ"));
        CfDettaglioTit->setLanguageFields(language);
        for (const QString& a : Amounts(revenue))
            CfDettaglioTit->setColumnType(a, FieldType::Amount);
        CfDettaglioTit->setFilterSql(L("ESER = :ESER AND CODSES = :CODSES"));
        CfDettaglioTit->paramByName(L("CODSES")).setAsInteger(session.toLongLong());
        CfDettaglioTit->setMasterSource(m_dsStampe);
        CfDettaglioTit->open();
    }
    return EseguiReport(TemplateName());
}

// Closes every totals query but opens only those of the chosen side, so that none of the other
// side stays active and reaches the report. Current and earlier totals take the same two
// parameters: with 2024, one set sums ESER = 2024 and the other ESER < 2024.
void TFormStampaCodMeccan::PreparaTotaliResidui()
{
    const bool revenue = RGApp->GetValue() != QLatin1String("S");
    const qint64 year = EdtEsercizio->GetText().trimmed().toLongLong();
    const qint64 session = GetSessionCode().toLongLong();
    for (const Totale& t : m_totali) {
        t.query->close();
        if (t.revenue != revenue)
            continue;
        t.query->paramByName(L("CODSES")).setAsInteger(session);
        t.query->paramByName(L("ESER")).setAsInteger(year);
        t.query->open();
    }
}

bool TFormStampaCodMeccan::EseguiReport(const QString& templateFile)
{
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    const QString path = print::TemplatePath(options, templateFile, &menu, false, false);
    m_templatePath = path;
    // A template that is not found becomes a result without a report but with its own error text,
    // so the test below handles it together with a failed load.
    report::TemplateResult t = path.isEmpty() ? report::TemplateResult{nullptr, print::TemplateNotFoundText(options, templateFile, &menu, false, false)}
                                              : report::loadTemplate(path);
    if (!t) {
        forms::HideWaitFrame();
        ShowMsgDlg(windowTitle(), t.error, IconError, BtnOk);
        return false;
    }
    // Components are looked up by name and may be absent; a layout lacking one simply prints
    // without that text or image.
    if (auto* c = t.report->component(L("LabelComune")))
        c->text = print::GetIntestazioneEnteLingue(options, false, &menu).value(0);
    if (auto* c = t.report->component(L("StemmaComune")))
        print::CaricaStemma(options, *c);
    if (ConResidui())
        if (auto* c = t.report->component(L("lbleser")))
            c->text = EdtEsercizio->GetText().trimmed();
    print::ApplicaFormatoValuta(*t.report);
    forms::HideWaitFrame();
    TCVOraTable* stampe = Stampe();
    // Checked after the template is loaded, because the message takes its title from the report.
    if (!stampe->active() || stampe->isEmpty()) {
        ShowMsgDlg(t.report->title, tr("Dati non trovati"), IconWarning, BtnOk);
        return false;
    }
    // The main rows take the pipeline name stored in the template, which ties them to the layout's
    // own bands.
    report::DataSetPipeline rows(t.report->pipeline, stampe);
    report::ReportRunner runner(t.report);
    runner.setPipeline(&rows);
    // The runner is given plain pointers, so the pipelines must live until run has finished.
    // Holding them through unique_ptr keeps their addresses fixed while the vector grows.
    std::vector<std::unique_ptr<report::DataSetPipeline>> more;
    if (CfDettaglioTit->active()) {
        more.push_back(std::make_unique<report::DataSetPipeline>(L("DBDettaglioTit"), CfDettaglioTit));
        runner.setPipeline(more.back().get());
    }
    // Without earlier years the totals are closed and none is attached.
    for (const Totale& tot : m_totali)
        if (tot.query->active()) {
            more.push_back(std::make_unique<report::DataSetPipeline>(tot.query->objectName(), tot.query));
            runner.setPipeline(more.back().get());
        }
    report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
        return false;
    }
    return InviaDocumento(r.document);
}

// Besides translating, this sets the labels of the code rows, so RGAppChange calls it whenever the
// side changes. The constructor's call comes before Apri has read the classification option; the
// labels are settled when Apri runs RGAppChange.
void TFormStampaCodMeccan::retranslateUi()
{
    TBudgetPrintForm::retranslateUi();
    EdtEsercizio->setToolTip(tr("Esercizio del PEG"));
    RGApp->setTitle(tr(" Appartenenza "));
    RGApp->ItemButton(0)->setText(tr("Entrata"));
    RGApp->ItemButton(1)->setText(tr("Spesa"));
    RGTipologia->setTitle(tr(" Tipologia di stampa "));
    RGTipologia->ItemButton(0)->setText(tr("Sintetica"));
    RGTipologia->ItemButton(1)->setText(tr("Dettagliata (con capitoli) "));
    const bool spesa = RGApp->GetValue() == QLatin1String("S");
    // The labels follow the sources bound in RGAppChange, row by row; a change to one needs the
    // same change in the other.
    if (Classificazione118()) {
        LTitolo->setText(spesa ? tr("Missione") : tr("Titolo"));
        LCategoria->setText(spesa ? tr("Programma") : tr("Tipologia"));
        LRisorsa->setText(spesa ? tr("Titolo") : tr("Categoria"));
        LIntervento->setText(tr("Macroaggregato"));
    } else {
        LTitolo->setText(tr("Titolo"));
        LCategoria->setText(spesa ? tr("Funzione") : tr("Categoria"));
        LRisorsa->setText(spesa ? tr("Servizio") : tr("Risorsa"));
        LIntervento->setText(tr("Intervento"));
    }
}

} // namespace corvan::budget
