/*
 * Prints a list of payment orders or of commitments from one form, the kind being fixed in the
 * constructor. The kind decides which controls are built, which server function prepares the rows,
 * which template is used and whether there are totals, so controls of the other kind are not
 * created and shared methods must allow for that. The year drives the look-ups of chapters and
 * movements, which are filtered again whenever it changes. PreparaDati calls the server and opens
 * the heads before the details that follow them; CloseData then closes the queries and gives back
 * what was borrowed from shared modules.
 */
#include "expenditure/prints/FrmStampaElencoMandImp.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "expenditure/data/DMGestSpese.h"
#include "movements/DMGestGenerale.h"
#include "print/DataSetPipeline.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace corvan::expenditure {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
movements::TDMGestGenerale* General() { return movements::TDMGestGenerale::instance(); }

// Columns of both kinds in one list: PreparaDati passes it for heads, details and totals,
// whichever kind is printed.
const QStringList kAmounts{L("IMPIMP"), L("TOTMAND"), L("DISPIMP"), L("IMPDETT"), L("TOTMANDDETT"), L("DISPDETT"), L("IMPINIMAND"),
                           L("TOTSTORNIMAND"), L("TOTIMP"), L("IMPINIDETTMAND"), L("TOTDETTMAND"), L("SOMMAIMP")};
const QStringList kDates{L("DTAIMP"), L("DTAMAND"), L("DTAMOVLIQ"), L("DTAMOVIMP")};

} // namespace

void TFormStampaElencoMandImp::ShowForm(const QString& caption, const QString& user, const QString& kind, bool createData)
{
    movements::TDMGestGenerale* g = General();
    if (g)
        g->RipristinaQuery();
    // Declared before the form, so an owned module is destroyed only after the form that uses it.
    std::unique_ptr<TDMGestSpese> own;
    TDMGestSpese* data = TDMGestSpese::instance();
    // When no module exists one is created even if the caller asked to share, so the form does not
    // receive a null pointer.
    if (createData || !data) {
        own = std::make_unique<TDMGestSpese>(g ? g->Session() : nullptr);
        data = own.get();
    }
    TFormStampaElencoMandImp form(data, kind);
    // The commitment form is 45 taller, as it also holds the type, centre and manager boxes.
    form.resize(form.width(), form.Orders() ? 430 : 475);
    Run(form, caption, user);
}

// "M", in either case and with spaces around it, gives kind 6; any other text, the empty one
// included, gives 4. The initialiser of m_managers reads m_tabBase, so m_tabBase must stay
// declared before it in the class: members are initialised in order of declaration.
TFormStampaElencoMandImp::TFormStampaElencoMandImp(TDMGestSpese* data, const QString& kind, QWidget* parent)
    : TSidePrintForm("FormStampaElencoMandImp", true, L("pkGestStampeSpese"), parent),
      m_data(data), m_tabBase(budget::TDMTabBase::Acquire()), m_kind(kind.trimmed().toUpper() == QLatin1String("M") ? 6 : 4),
      m_managers(m_tabBase->CfCDRToResp)
{
    UseTr(&TFormStampaElencoMandImp::tr);
    movements::TDMGestGenerale* g = General();
    TDataSource* chapters = g ? g->DSCapitoliPeg : nullptr;
    // The number box is built once for both kinds; only the source and the name of the number
    // column differ.
    TDataSource* movements = Orders() ? m_data->DSMandati : m_data->DSImpegni;
    const char* number = Orders() ? "NUMMAND" : "NUMIMP";
    // Opens a look-up that writes the chosen row into the given controls. With year set, the list
    // is also limited to the year in the combo, read at the click and not when the form is built.
    // The links run after the constructor has ended, so they capture this lambda by value.
    const auto lookUp = [this](TDataSource* source, std::initializer_list<std::pair<QWidget*, const char*>> entries, QWidget* next,
                               bool year) {
        table::TPar par;
        if (year)
            par.AddParam(LkpEsercizio->objectName(), L("ESER"), LkpEsercizio->LookupValue().trimmed(), L("IN"), true);
        for (const auto& [control, field] : entries)
            Entry(par, control, field);
        LookUp(source, par, next);
    };

    QGridLayout* imp = AddBox(Orders() ? QT_TR_NOOP(" Mandati ") : QT_TR_NOOP(" Impegni "), "GBImp", &GBImp);
    AddLink(imp, 0, 0, "LblImpInizio", QT_TR_NOOP("Da"),
            [=, this] { lookUp(movements, {{EdtImpInizio, number}, {LblDesImpInizio, "OGGETTO"}}, EdtImpFine, true); });
    EdtImpInizio = AddEdit(imp, 0, 1, "EdtImpInizio", 9, false, movements, number);
    LblDesImpInizio = AddLabel(imp, 0, 2, "LblDesImpInizio");
    AddLink(imp, 1, 0, "LblImpFine", QT_TR_NOOP("A"),
            [=, this] { lookUp(movements, {{EdtImpFine, number}, {LblDesImpFine, "OGGETTO"}}, EdtImpInizio, true); });
    EdtImpFine = AddEdit(imp, 1, 1, "EdtImpFine", 9, false, movements, number);
    LblDesImpFine = AddLabel(imp, 1, 2, "LblDesImpFine");
    for (auto [e, l] : {std::pair{EdtImpInizio, LblDesImpInizio}, std::pair{EdtImpFine, LblDesImpFine}}) {
        e->SetShowLabel(l);
        e->ShowField = L("OGGETTO");
        // a typed number is checked by itself, not by reading the year's movements
        e->FastRevalidate = true;
    }
    AddLabel(imp, 2, 0, "LblDataDa", QT_TR_NOOP("Dal"));
    EdtDataIni = new controls::TCVDBDateTime(imp->parentWidget());
    EdtDataIni->setObjectName(L("EdtDataIni"));
    imp->addWidget(EdtDataIni, 2, 1);
    AddLabel(imp, 3, 0, "LblDataA", QT_TR_NOOP("Al"));
    EdtDataFin = new controls::TCVDBDateTime(imp->parentWidget());
    EdtDataFin->setObjectName(L("EdtDataFin"));
    imp->addWidget(EdtDataFin, 3, 1);
    imp->setColumnStretch(2, 1);

    QGridLayout* year = AddBox(QT_TR_NOOP("Esercizio"), "GBEsercizio");
    m_years = new TCVOraQuery(Session(), L("SELECT ESER AS ID, ESER FROM VWFRMESERPEG ORDER BY ESER"), this);
    m_years->setObjectName(L("CFAnno"));
    LkpEsercizio = new controls::TCVDBLookupCombo(year->parentWidget());
    LkpEsercizio->setObjectName(L("LkpEsercizio"));
    LkpEsercizio->SetLookupTable(new TDataSource(m_years, this));
    LkpEsercizio->SetLookupField(L("ESER"));
    LkpEsercizio->SetSelected({L("ESER\t6\tEsercizio")});
    year->addWidget(LkpEsercizio, 0, 0);

    QGridLayout* chapter = AddBox(QT_TR_NOOP(" Capitolo/Articolo "), "GBCapitolo");
    AddLink(chapter, 0, 0, "LblCap", QT_TR_NOOP("Cap"),
            [=, this] { lookUp(chapters, {{CVECapitolo, "CAP"}, {CVEArticolo, "ART"}, {LblDesCap, "DESANAGRCAP"}}, nullptr, false); });
    CVECapitolo = AddEdit(chapter, 0, 1, "CVECapitolo", 8, false, chapters, "CAP");
    // The article has no look-up of its own; the link of the chapter fills chapter, article and
    // description from one row.
    CVEArticolo = AddEdit(chapter, 0, 2, "CVEArticolo", 3, false);
    LblDesCap = AddLabel(chapter, 0, 3, "LblDesCap");
    CVECapitolo->SetShowLabel(LblDesCap);
    CVECapitolo->ShowField = L("DESANAGRCAP");
    chapter->setColumnStretch(3, 1);

    TDataSource* creditors = g ? g->DSAnagrCred : nullptr;
    QGridLayout* creditor = AddBox(QT_TR_NOOP(" Codice Creditore  "), "GBCreditore");
    AddLink(creditor, 0, 0, "LblCod", QT_TR_NOOP("Cod"),
            [=, this] { lookUp(creditors, {{EdtCodCred, "IDCREDDEB"}, {LblDesCred, "DENOMINAZIONE"}}, nullptr, false); });
    EdtCodCred = AddEdit(creditor, 0, 1, "EdtCodCred", 9, false, creditors, "IDCREDDEB");
    LblDesCred = AddLabel(creditor, 0, 2, "LblDesCred");
    EdtCodCred->SetShowLabel(LblDesCred);
    EdtCodCred->ShowField = L("DENOMINAZIONE");
    creditor->setColumnStretch(2, 1);

    QGridLayout* ueb = AddBox(QT_TR_NOOP(" Codice Bilancio "), "GBUeb");
    // Only one branch runs, so the controls of the other are missing. Methods that serve both
    // kinds test the pointer or Orders() before using them.
    if (Orders()) {
        AddLink(ueb, 0, 0, "LblUeb", QT_TR_NOOP("Ueb"), [=, this] { lookUp(chapters, {{EdtUEB, "UEB"}}, nullptr, false); });
        EdtUEB = AddEdit(ueb, 0, 1, "EdtUEB", 7, false, chapters, "UEB");
        RGAnnullati = AddRadio(QT_TR_NOOP(" Annullati "), "RGAnnullati",
                               {{QT_TR_NOOP("Tutti i mandati non annullati"), "N"}, {QT_TR_NOOP("Solo mandati annullati "), "S"}});
        CBUtente = AddUserChoice();
        CBUtente->parentWidget()->setObjectName(L("Putente"));
    } else {
        AddLink(ueb, 0, 0, "LblUebInizio", QT_TR_NOOP("Da"), [=, this] { lookUp(chapters, {{EdtUebInizio, "UEB"}}, EdtUEBFine, false); });
        EdtUebInizio = AddEdit(ueb, 0, 1, "EdtUebInizio", 7, false, chapters, "UEB");
        AddLink(ueb, 1, 0, "LblUebFine", QT_TR_NOOP("A"), [=, this] { lookUp(chapters, {{EdtUEBFine, "UEB"}}, EdtUebInizio, false); });
        EdtUEBFine = AddEdit(ueb, 1, 1, "EdtUEBFine", 7, false, chapters, "UEB");
        CVRGPrenotato = AddRadio(QT_TR_NOOP(" Impegni "), "CVRGPrenotato",
                                 {{QT_TR_NOOP("Tutti"), "T"}, {QT_TR_NOOP("con Disp. ad Imputare"), "A"},
                                  {QT_TR_NOOP("senza Disp. ad Imputare"), "C"}, {QT_TR_NOOP("Prenotato"), "P"}});
        QGridLayout* type = AddBox(QT_TR_NOOP(" Tipo "), "GBTipo");
        CBFlAut = TrCaption(new QCheckBox(type->parentWidget()), QT_TR_NOOP("Automatici"), &TFormStampaElencoMandImp::tr);
        CBFlAut->setObjectName(L("CBFlAut"));
        CBFlAutSc = TrCaption(new QCheckBox(type->parentWidget()), QT_TR_NOOP("Spese a calcolo"), &TFormStampaElencoMandImp::tr);
        CBFlAutSc->setObjectName(L("CBFlAutSc"));
        type->addWidget(CBFlAut, 0, 0);
        type->addWidget(CBFlAutSc, 0, 1);
        // calculated expenses are a kind of the automatic ones
        const auto rule = [this] {
            // Unticking the automatic box also unticks and disables the second one, so the pair
            // sent to the server cannot be "N" with "S".
            CBFlAutSc->setEnabled(CBFlAut->isChecked());
            if (!CBFlAut->isChecked())
                CBFlAutSc->setChecked(false);
        };
        connect(CBFlAut, &QCheckBox::toggled, this, rule);
        // Run once by hand, because toggled is not emitted for the initial state.
        rule();

        QGroupBox* resp = nullptr;
        QGridLayout* cdr = AddBox(QT_TR_NOOP(" Centro di Responsabilità "), "GBCdr", &resp);
        resp->setObjectName(L("PResp"));
        // Builds one end of a range: link, edit and description. The edit is a reference to a
        // member, so the link can capture it by reference beyond the constructor. The other end is
        // passed as the address of its member because it may not exist yet: the first row is built
        // before the second, and the pointer is read only at the click.
        const auto pair = [&](QGridLayout* grid, int row, const char* link, const char* caption, controls::TCVEdit*& edit, const char* name,
                              int digits, TDataSource* source, const char* field, const char* desc, controls::TCVEdit** next) {
            AddLink(grid, row, 0, link, caption, [=, this, &edit] {
                QLabel* label = edit->ShowLabel();
                lookUp(source, {{edit, field}, {label, desc}}, *next, false);
            });
            edit = AddEdit(grid, row, 1, name, digits, false, source, field);
            // The label's name is the edit's name with "Des" added, as in "CVECodCdrInizioDes".
            QLabel* label = AddLabel(grid, row, 2, (QString::fromLatin1(name) + L("Des")).toLatin1().constData());
            edit->SetShowLabel(label);
            edit->ShowField = QString::fromLatin1(desc);
            grid->setColumnStretch(2, 1);
        };
        pair(cdr, 0, "LblCdrInizio", QT_TR_NOOP("Da"), CVECodCdrInizio, "CVECodCdrInizio", 9, m_tabBase->DSCentriResp, "NUMCDR", "DESCDR",
             &CVECodCdrFine);
        pair(cdr, 1, "LblCdrFine", QT_TR_NOOP("A"), CVECodCdrFine, "CVECodCdrFine", 9, m_tabBase->DSCentriResp, "NUMCDR", "DESCDR",
             &CVECodCdrInizio);
        QGridLayout* managers = AddBox(QT_TR_NOOP(" Responsabili "), "GBResp");
        pair(managers, 0, "LblRespInizio", QT_TR_NOOP("Da"), EdtRespInizio, "EdtRespInizio", 4, m_tabBase->DSCDRToResp, "CODRESP", "DESRESP",
             &EdtRespFine);
        pair(managers, 1, "LblRespFine", QT_TR_NOOP("A"), EdtRespFine, "EdtRespFine", 4, m_tabBase->DSCDRToResp, "CODRESP", "DESRESP",
             &EdtRespInizio);
    }
    Criteria()->addStretch(1);

    // A new year invalidates the look-up lists, so they are filtered again, and the choice of
    // commitments returns to all of them. The radio exists only for commitments.
    connect(LkpEsercizio, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        ImpostaFiltriAnno();
        if (CVRGPrenotato)
            CVRGPrenotato->SetValue(L("T"));
    });
    retranslateUi();
}

TFormStampaElencoMandImp::~TFormStampaElencoMandImp()
{
    // The dialog ends before the table module is released, because closing work such as CloseData
    // still uses m_tabBase. The release answers the Acquire in the constructor.
    done(QDialog::Rejected);
    budget::TDMTabBase::Release();
}

QString TFormStampaElencoMandImp::TemplateName() const { return Orders() ? L("RptElencoMandati.rtm") : L("RptElencoImpegni.rtm"); }

// Gives -1 when the option is missing or is not a number. The callers show a year only if it is
// positive and otherwise leave the combo blank.
int TFormStampaElencoMandImp::defaultYear() const
{
    bool ok = false;
    const int year = print::PrintOptions().option(L("ESERCORSO")).value_or(QString()).trimmed().toInt(&ok);
    return ok ? year : -1;
}

void TFormStampaElencoMandImp::OnShow()
{
    m_years->open();
    if (movements::TDMGestGenerale* g = General()) {
        g->CfAnagrCred->close();
        g->CfAnagrCred->open();
        g->CfCapitoliPeg->close();
        // The default text is restored before ImpostaFiltriAnno adds the year filter and reopens
        // the query, so restrictions written into the SQL elsewhere do not remain.
        g->CfCapitoliPeg->setSql(g->DefaultSql(g->CfCapitoliPeg));
    }
    m_tabBase->CfCentriResp->open();
    // Borrows the managers' query for this form; GiveBack in CloseData is its counterpart.
    m_managers.Offer();
    const int year = defaultYear();
    LkpEsercizio->SetLookupValue(year > 0 ? QString::number(year) : QString());
    // Called directly, so the filters are in place even if setting the combo raises no change, for
    // instance when the value stays the same.
    ImpostaFiltriAnno();
    if (CVRGPrenotato)
        CVRGPrenotato->SetValue(L("T"));
}

void TFormStampaElencoMandImp::ImpostaFiltriAnno()
{
    bool ok = false;
    // A blank or non-numeric year becomes -1 in both filters below: the year condition stays and
    // compares with -1, so the lists do not widen to every year.
    const int year = LkpEsercizio->LookupValue().trimmed().toInt(&ok);
    if (movements::TDMGestGenerale* g = General()) {
        TCVOraQuery* q = g->CfCapitoliPeg;
        q->close();
        // The filter text brings in the :ESERSTAMPA parameter, so it has to be set before the
        // value, and the query is opened only after both.
        q->setFilterSql(L("APP = 'S' AND ESER = :ESERSTAMPA"));
        q->paramByName(L("ESERSTAMPA")).setValue(ok ? year : -1);
        q->open();
    }
    // the year's movements for the look-ups, read when one opens
    TCVOraQuery* movements = Orders() ? m_data->CfMandati : m_data->CfImpegni;
    // Closing drops the rows of the previous year; the new filter counts from the next opening.
    movements->close();
    movements->setFilterSql(L("ESER = :ESERSTAMPA"));
    movements->paramByName(L("ESERSTAMPA")).setValue(ok ? year : -1);
}

void TFormStampaElencoMandImp::Abbandona()
{
    const int year = defaultYear();
    LkpEsercizio->SetLookupValue(year > 0 ? QString::number(year) : QString());
    // The look-ups follow the restored year before the criteria chosen from the old lists are
    // emptied.
    ImpostaFiltriAnno();
    PulisciFiltri();
    if (CVRGPrenotato)
        CVRGPrenotato->SetValue(L("T"));
}

void TFormStampaElencoMandImp::PulisciFiltri()
{
    // The list names edits of both kinds, and those not built for this one are skipped.
    for (controls::TCVEdit* e : {CVECapitolo, CVEArticolo, EdtImpInizio, EdtImpFine, EdtCodCred, EdtUebInizio, EdtUEBFine, EdtUEB})
        if (e)
            e->SetText(QString());
    for (QLabel* l : {LblDesCap, LblDesCred, LblDesImpInizio, LblDesImpFine})
        l->clear();
}

bool TFormStampaElencoMandImp::Check()
{
    // Both dates are optional, and the order is tested only when both are present. From 1 May to 1
    // May passes; from 1 May to 30 April is refused.
    if (!table::CheckMandatoryEdits(this))
        return false;
    // a range of dates ends on or after its start
    if (!EdtDataIni->IsEmpty() && !EdtDataFin->IsEmpty() && EdtDataFin->Date() < EdtDataIni->Date()) {
        ShowMsgDlg(windowTitle(), tr("La data di fine deve essere superiore alla data di inizio"), IconWarning, BtnOk);
        return false;
    }
    return true;
}

bool TFormStampaElencoMandImp::PreparaDati()
{
    const auto t = [](const controls::TCVEdit* e) { return e->GetText().trimmed(); };
    const QString year = LkpEsercizio->LookupValue().trimmed();
    // A blank date travels as an empty string, not as whatever text the empty control would show.
    const QString from = EdtDataIni->IsEmpty() ? QString() : EdtDataIni->GetText();
    const QString to = EdtDataFin->IsEmpty() ? QString() : EdtDataFin->GetText();
    TCVOraTable *heads = m_data->CFTestata, *details = m_data->CFDettaglio, *totals = m_data->CFTotali;
    QVariantHash user;
    QString byUser;
    if (Orders()) {
        // The order of the arguments is the server function's. Counting from 0, the year is 0, the
        // session code 10 and the placeholders 11 to 13, for details, heads and totals. An
        // argument added before them shifts those positions.
        const QStringList args{year, t(EdtImpInizio), t(EdtImpFine), from, to, t(CVECapitolo), t(CVEArticolo), t(EdtUEB), t(EdtCodCred),
                               RGAnnullati->GetValue(), GetSessionCode(), L("?"), L("?"), L("?")};
        if (!CallPrintFunction(L("fnVWPrnElencoMand"), args, {11, 12, 13}, {details, heads, totals}))
            return false;
        // The user is not an argument of the function: the choice becomes a condition on the views
        // opened below. A null choice means no condition.
        if (!ChosenUser().isNull()) {
            user.insert(L("IDRUTENTE"), ChosenUser());
            byUser = L("IDRUTENTE = :IDRUTENTE");
        }
    } else {
        // Here the session code comes first and the placeholders are 18 and 19, counted from 0.
        // There are only two, because the commitment list has no totals table to fill.
        const QStringList args{GetSessionCode(), year, t(EdtImpInizio), t(EdtImpFine), from, to, t(CVECapitolo), t(CVEArticolo),
                               t(EdtUebInizio), t(EdtUEBFine), t(EdtCodCred), t(CVECodCdrInizio), t(CVECodCdrFine), t(EdtRespInizio),
                               t(EdtRespFine), CVRGPrenotato->GetValue(), CBFlAut->isChecked() ? L("S") : L("N"),
                               CBFlAutSc->isChecked() ? L("S") : L("N"), L("?"), L("?")};
        if (!CallPrintFunction(L("fnVWImpegni"), args, {18, 19}, {details, heads}))
            return false;
    }
    for (TCVOraTable* table : {heads, details, totals})
        TypeColumns(table, kAmounts, kDates);
    // The heads open first, since the details take :ID from the current head through DSTestata.
    // The details need no user condition because they follow heads already restricted. For the
    // totals, no chosen user reads the row of level 'T', while a chosen user reads that user's
    // rows of level 'U', so the totals agree with the heads listed.
    const bool opened =
        Orders() ? OpenOnView(heads, Views().value(1), L("ESER;NUMMAND"), L("ID"), {L("DESCDR"), L("OGGETTO"), L("DESANAGRCAP")}, byUser, user) &&
                       OpenOnView(details, Views().value(0), L("NUMDETTMAND"), L("IDMAND;NUMDETTMAND"), {L("OGGETTO")}, L("IDMAND = :ID"), {},
                                  m_data->DSTestata) &&
                       OpenOnView(totals, Views().value(2), QString(), L("LIVELLO"), {},
                                  byUser.isEmpty() ? L("LIVELLO = 'T'") : L("LIVELLO = 'U' AND ") + byUser, user)
                 : OpenOnView(heads, Views().value(1), L("ESER;NUMIMP"), L("ID"),
                              {L("DESCDR"), L("DESANAGRCAP"), L("OGGETTO"), L("DESATTOTESTATA")}) &&
                       OpenOnView(details, Views().value(0), L("NUMDETTIMP"), L("IDIMP;NUMDETTIMP"), {L("OGGDETTAGLIO")}, L("IDIMP = :ID"), {},
                                  m_data->DSTestata);
    // The chain stops at the first failure, which can leave earlier tables open; all three are
    // closed so that no partial set remains.
    if (!opened)
        for (TCVOraTable* table : {heads, details, totals})
            table->close();
    return opened;
}

bool TFormStampaElencoMandImp::HasData()
{
    // Tested before the count, so the view's name is not used when the heads did not open or are
    // empty.
    if (!m_data->CFTestata->active() || m_data->CFTestata->isEmpty())
        return false;
    // some head with details: the details follow the first head, so they are counted on the server's rows
    TCVOraQuery count(Session(), L("SELECT COUNT(*) AS N FROM %1").arg(Views().value(0)));
    // With three heads of which only the second has details, the open details table is empty on
    // the first head, yet the view has rows and the print goes ahead. If no head has details, the
    // count is 0 and there is no data.
    count.open();
    return count.fieldByName(L("N"))->asInteger() > 0;
}

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaElencoMandImp::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBTestata"), m_data->CFTestata));
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBDettaglio"), m_data->CFDettaglio));
    // The totals table is opened only for payment orders, so only their report gets this pipeline.
    if (Orders())
        p.push_back(std::make_unique<report::DataSetPipeline>(L("DBTotali"), m_data->CFTotali));
    return p;
}

void TFormStampaElencoMandImp::Adapt(report::ReportDefinition& t)
{
    // Orders() is tested first because the radio does not exist for commitments. Only the list of
    // cancelled orders needs another title.
    if (!Orders() || RGAnnullati->GetValue() != QLatin1String("S"))
        return;
    // the template's own words for the title of the cancelled orders, in its language
    report::Component* title = t.component(L("LblTitolo"));
    // If the template has no such component, or its text is empty, the translated title is used. A
    // template without the main title is left as it is.
    const report::Component* annulled = t.component(L("LblTitoloAnnullati"));
    if (title)
        title->text = annulled && !annulled->text.isEmpty() ? annulled->text : tr("Elenco Mandati Annullati");
}

void TFormStampaElencoMandImp::AfterPrint()
{
    if (Orders())
        m_data->CFTotali->close();
}

void TFormStampaElencoMandImp::CloseData()
{
    // The details close before the heads they follow, so closing the heads does not make them move
    // again.
    for (TCVOraTable* table : {m_data->CFDettaglio, m_data->CFTotali, m_data->CFTestata})
        table->close();
    m_years->close();
    (Orders() ? m_data->CfMandati : m_data->CfImpegni)->close();
    m_tabBase->CfCentriResp->close();
    // Returns the managers' query taken in OnShow; this must happen while m_tabBase is still held,
    // which is why the destructor releases it last.
    m_managers.GiveBack();
    if (movements::TDMGestGenerale* g = General()) {
        g->CfCapitoliPeg->close();
        // The chapter query is shared with other screens, which would otherwise inherit the filter
        // on this form's year.
        g->CfCapitoliPeg->setFilterSql(QString());
        g->CfAnagrCred->close();
    }
}

} // namespace corvan::expenditure
