/*
 * Builds the criteria dialogs for four inventory prints and turns what the user chose into the
 * rows the report reads. A base form holds the controls, the result query and the print steps they
 * share; each derived constructor picks the boxes it needs and registers its lookup queries in
 * m_lookUps. Showing a form opens the lists and resets the fields. To print, PreparaDati lists its
 * criteria in the order of a database function, and OpenPrint calls that function and opens Query
 * on the view it produced. Pipelines then hands Query to the report template, and CloseData closes
 * what was opened.
 */
#include "inventory/assets/FrmStampaRiepiloghiInv.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/FormTable.h"
#include "inventory/common/InventorySql.h"
#include "movements/DMGestGenerale.h"
#include "print/DataSetPipeline.h"
#include "values/TextHelpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace corvan::inventory {

using controls::TCVDBLookupCombo;
using sql::L;

namespace {

// The numbers in use of every kind of asset.
QString AllNumbers()
{
    // UNION removes duplicates, so a number found in two tables is listed once. ORDER BY 2 sorts
    // the whole union by PROGRINVENT, which is why it is appended once after the join and not
    // inside each part.
    QStringList parts;
    for (const char* table : { "PIFABBRICATI", "PITERRENI", "PIOPEREPUBBL", "PIRETEVIARIA", "PIBENIMOBILI" })
        parts << L("SELECT PROGRINVENT AS ID, PROGRINVENT FROM %1 WHERE PROGRINVENT IS NOT NULL").arg(L(table));
    return parts.join(L(" UNION ")) + L(" ORDER BY 2");
}

// The text is looked up in the base class's translation context, so every form that warns with it
// shows the same wording.
QString Missing() { return TFormStampaBeniInv::tr("Dati obbligatori non inseriti o errati"); }

} // namespace

// --- what the four forms share

TFormStampaBeniInv::TFormStampaBeniInv(const char* objectName, bool customTemplates, TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : print::TPrintForm(objectName, customTemplates, session, proc, L("pkInventStampe"), parent)
{
    // one context for the captions of the four forms
    UseTr(&TFormStampaBeniInv::tr);
    HeadingLabel = L("LabelComune");
    // The query is only built here and stays closed until OnShow. It also fills m_numbers, which
    // AddNumbers passes to the range edits, so it must exist before a derived constructor adds its
    // boxes.
    QProgressivi = sql::Make(this, session, "QProgressivi", AllNumbers(), &m_numbers, {}, "ID", "DSProgressivi");
    // The table starts without a name, because the view to read is known only after OpenPrint has
    // called the database function.
    Query = new TCVOraTable(session, QString(), this);
    Query->setObjectName(L("Query"));
    ClosedAfterPrint({Query});
}

// The arguments are just the object names of the two edits. The pointers land in EdtProgrI and
// EdtProgrF whatever the names are, so the shared code does not depend on them.
void TFormStampaBeniInv::AddNumbers(const char* first, const char* last)
{
    QGridLayout* range = AddBox(QT_TR_NOOP(" Progressivo "), "GBProgressivo");
    AddRange(range, 0, {"LblProgrI", QT_TR_NOOP("Da"), &EdtProgrI, first},
        {"LblProgrF", QT_TR_NOOP("A"), &EdtProgrF, last}, 9, m_numbers, "PROGRINVENT");
}

// Every derived constructor must call this: Abbandona, CheckKinds and KindFlags use the five check
// boxes without testing for null.
void TFormStampaBeniInv::AddKinds()
{
    QGridLayout* kinds = AddBox(QT_TR_NOOP(" Tipo Beni "), "GBTipoBeni");
    int column = 0;
    // Each entry carries the address of the member pointer, so the loop both creates the check box
    // and stores it in its field. The column number follows the order of the list, from 0 for
    // Fabbricati to 4 for Beni mobili.
    for (auto [box, name, caption] : { std::tuple { &ChkFabbricati, "ChkFabbricati", QT_TR_NOOP("Fabbricati") },
             { &ChkTerreni, "ChkTerreni", QT_TR_NOOP("Terreni") }, { &ChkOpere, "ChkOpere", QT_TR_NOOP("Opere Pubbliche") },
             { &ChkRete, "ChkRete", QT_TR_NOOP("Rete Viaria") }, { &ChkMobili, "ChkMobili", QT_TR_NOOP("Beni mobili") } }) {
        *box = TrCaption(new QCheckBox(kinds->parentWidget()), caption, &TFormStampaBeniInv::tr);
        (*box)->setObjectName(L(name));
        kinds->addWidget(*box, 0, column++);
    }
}

// The edit comes back through a reference parameter and the combo as the return value, so one call
// fills both members of the derived form. The source must already be created, because edit and
// combo are both tied to it here.
TCVDBLookupCombo* TFormStampaBeniInv::AddCoded(const char* caption, const char* box, controls::TCVEdit*& edit, const char* editName,
                                               const char* comboName, TDataSource* source, const char* key, const QStringList& shown)
{
    QGridLayout* grid = AddBox(caption, box);
    edit = AddEdit(grid, 0, 0, editName, 9, false, source, key);
    auto* combo = new TCVDBLookupCombo(grid->parentWidget());
    combo->setObjectName(L(comboName));
    combo->SetLookupTable(source);
    combo->SetLookupField(L(key));
    combo->SetSelected(shown);
    grid->addWidget(combo, 0, 1);
    grid->setColumnStretch(1, 1);
    // a code typed selects its row; a row chosen writes its code
    controls::TCVEdit* e = edit;
    // The comparison before writing stops the two handlers from calling each other without end.
    // Choosing the row with code 7 writes "7" in the edit; that fires this handler, which finds
    // the combo already at 7 and does nothing.
    connect(e, &QLineEdit::textChanged, combo, [e, combo] {
        if (combo->LookupValue() != e->GetText().trimmed())
            combo->SetLookupValue(e->GetText().trimmed());
    });
    // The edit is compared trimmed, so a code typed with blanks around it is not rewritten while
    // the user is still in the field.
    connect(combo, &TCVDBLookupCombo::OnChange, e, [e, combo] {
        if (e->GetText().trimmed() != combo->LookupValue())
            e->SetText(combo->LookupValue());
    });
    return combo;
}

// A date takes two grid columns, the label at the given column and the control in the next one. A
// range on one row is therefore added at columns 0 and 2, filling 0 to 3.
controls::TCVDBDateTime* TFormStampaBeniInv::AddDate(QGridLayout* grid, int row, int column, const char* label, const char* caption, const char* name)
{
    AddLabel(grid, row, column, label, caption);
    auto* e = new controls::TCVDBDateTime(grid->parentWidget());
    e->setObjectName(L(name));
    grid->addWidget(e, row, column + 1);
    return e;
}

// The lists open before the reset, because the derived versions of Abbandona set combo values that
// are looked up in them. The call is virtual, so each form gets its own defaults.
void TFormStampaBeniInv::OnShow()
{
    for (TCVOraQuery* q : m_lookUps)
        q->open();
    QProgressivi->open();
    Abbandona();
}

// Ticks all the kinds, which is the common starting point. The derived versions call this first
// and then reset their own fields; what they leave out keeps its content.
void TFormStampaBeniInv::Abbandona()
{
    for (QCheckBox* b : { ChkFabbricati, ChkTerreni, ChkOpere, ChkRete, ChkMobili })
        b->setChecked(true);
}

// One ticked box is enough. With none ticked the warning is shown here, so a caller only has to
// pass the false on and must not show a second message.
bool TFormStampaBeniInv::CheckKinds()
{
    for (const QCheckBox* b : { ChkFabbricati, ChkTerreni, ChkOpere, ChkRete, ChkMobili })
        if (b->isChecked())
            return true;
    ShowMsgDlg(windowTitle(), Missing(), IconWarning, BtnOk);
    return false;
}

// The position in the list tells the function which kind a flag is for, so this order must not
// change. With only Terreni ticked the result is N, S, N, N, N.
QStringList TFormStampaBeniInv::KindFlags() const
{
    QStringList flags;
    for (const QCheckBox* b : { ChkFabbricati, ChkTerreni, ChkOpere, ChkRete, ChkMobili })
        flags << (b->isChecked() ? L("S") : L("N"));
    return flags;
}

// An empty date becomes a null string, so the text of an empty control never reaches the database
// function.
QString TFormStampaBeniInv::DateArg(const controls::TCVDBDateTime* e) { return e->IsEmpty() ? QString() : e->GetText(); }

// The order of steps matters: the function must run first because it supplies the view, and the
// column types are declared before the query is opened on it. A failed call returns false at once
// and Query is not opened.
bool TFormStampaBeniInv::OpenPrint(const QString& function, const QStringList& args, const QString& order, const QStringList& languages,
                                   const QStringList& amounts, const QStringList& dates)
{
    QStringList all = args;
    // The last item is the placeholder for the view name, and its index is worked out from the
    // list's size. Nine criteria plus the session code and the placeholder make 11 items, so the
    // slot is index 10. Criteria can be added without touching this code, as long as nothing is
    // appended after the placeholder.
    all << GetSessionCode() << L("?");
    if (!CallPrintFunction(function, all, { int(all.size()) - 1 }, { Query }))
        return false;
    TypeColumns(Query, amounts, dates, { L("PROGRINVENT") });
    // IDBENE is passed as the key for every form, while the sort order and the language columns
    // come from the caller.
    return OpenOnView(Query, Views().value(0), order, L("IDBENE"), languages);
}

// The active test comes first, so a query that was never opened counts as having no data instead
// of being asked for its rows.
bool TFormStampaBeniInv::HasData() { return Query->active() && !Query->isEmpty(); }

// The pipeline is named by MainPipeline, the name under which the report template looks for its
// data. A form whose template uses another name changes that field in its constructor.
std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaBeniInv::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(MainPipeline, Query));
    return p;
}

// Closes the lists as well as the result; OnShow opens the lists again the next time the form is
// shown.
void TFormStampaBeniInv::CloseData()
{
    Query->close();
    QProgressivi->close();
    for (TCVOraQuery* q : m_lookUps)
        q->close();
}

// --- the general summary of a year

TFormStampaQuadroGenInv::TFormStampaQuadroGenInv(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : TFormStampaBeniInv("FormStampaQuadroGenInv", true, session, proc, parent)
{
    TDataSource* types = nullptr;
    // LookUp creates the query and sets types, which the combo below needs, so this must come
    // before the combo is built. Being in m_lookUps is what gets the query opened by OnShow and
    // closed by CloseData.
    m_lookUps.push_back(sql::LookUp(this, session, "PITipiBene", "PITIPIBENE", "IDTIPOBENE", "DESTIPOBENE", &types));
    AddKinds();
    // The caption is marked with the base class's context by hand. QT_TR_NOOP in this constructor
    // would file it under the derived class, while the captions are translated with the base's tr.
    QGridLayout* year = AddBox(QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaBeniInv", " Esercizio "), "GBEsercizio");
    EdtEser = AddEdit(year, 0, 0, "EdtEser", 4, true);
    year->setColumnStretch(1, 1);
    // These edits have object names of their own, yet they are still reached through EdtProgrI and
    // EdtProgrF.
    AddNumbers("EdtProgI", "EdtProgF");
    QGridLayout* type = AddBox(QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaBeniInv", " Tipologia "), "GBTipologia");
    CBTipoBene = new TCVDBLookupCombo(type->parentWidget());
    CBTipoBene->setObjectName(L("CBTipoBene"));
    CBTipoBene->SetLookupTable(types);
    CBTipoBene->SetLookupField(L("IDTIPOBENE"));
    CBTipoBene->SetSelected({ L("DESTIPOBENE\t40\t") });
    type->addWidget(CBTipoBene, 0, 0);
    type->setColumnStretch(0, 1);
    // The stretch comes after the last box and takes the spare height, so the boxes stay together
    // at the top.
    Criteria()->addStretch(1);
}

// done() is called while the object is still of this class, so virtual functions it reaches
// resolve to the overrides here. From the base destructor those overrides would no longer be
// reachable. The other three forms do the same.
TFormStampaQuadroGenInv::~TFormStampaQuadroGenInv() { done(QDialog::Rejected); }

// Static entry point with the plain signature that RegisterInventorySummaryPrints stores; it
// supplies the main session and procedure that the constructor needs.
void TFormStampaQuadroGenInv::ShowForm(const QString& caption, const QString& user)
{
    RunForm<TFormStampaQuadroGenInv>(caption, user, sql::MainSession(), sql::MainProc());
}

QString TFormStampaQuadroGenInv::TemplateName() const { return L("RptQuadroGenInv.rtm"); }

// the inventory numbers keep what was typed
void TFormStampaQuadroGenInv::Abbandona()
{
    TFormStampaBeniInv::Abbandona();
    CBTipoBene->SetLookupValue(QString());
    // The year proposed is that of the current work date, so the user can usually print without
    // typing it.
    EdtEser->SetText(QString::number(CurrentWorkDate().year()));
}

// Only the year and one kind of asset are required; the asset type and the number range may stay
// blank. The year is tested first and returns at once, so the user sees one message at a time.
bool TFormStampaQuadroGenInv::Check()
{
    if (EdtEser->GetText().trimmed().isEmpty()) {
        ShowMsgDlg(windowTitle(), Missing(), IconWarning, BtnOk);
        return false;
    }
    return CheckKinds();
}

bool TFormStampaQuadroGenInv::PreparaDati()
{
    // The order is that of the function's parameters: year, type, first and last number, then the
    // five flags. Year 2024, no type, numbers 1 to 50 and all kinds give 2024, blank, 1, 50, S, S,
    // S, S, S.
    const QStringList args = QStringList { EdtEser->GetText().trimmed(), CBTipoBene->LookupValue().trimmed(), EdtProgrI->GetText().trimmed(),
                                 EdtProgrF->GetText().trimmed() }
        + KindFlags();
    return OpenPrint(L("fnVwPRNQuadrGenImporti"), args, L("CODGRUPPO;IDTIPOBENE;PROGRINVENT"),
        { L("DENOMINAZ"), L("DESTIPOBENE"), L("DESGRUPPO"), L("CATEGORIA") },
        { L("IMPORIGINARIO"), L("IMPCAPITALEATT"), L("IMP0101"), L("IMP3112"), L("IMPAMMORTESER") }, {});
}

// Writes the chosen year into the template's label. A template without a ppEsercizio component is
// left as it is, hence the test.
void TFormStampaQuadroGenInv::Adapt(report::ReportDefinition& t)
{
    if (report::Component* c = t.component(L("ppEsercizio")))
        c->text = EdtEser->GetText().trimmed();
}

// --- the variations

TFormStampaVarBeni::TFormStampaVarBeni(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : TFormStampaBeniInv("FormStampaVarBeni", false, session, proc, parent)
{
    TDataSource* types = nullptr;
    m_lookUps.push_back(sql::LookUp(this, session, "PITipiVariaz", "PITIPIVARIAZ", "IDTIPOVARIAZ", "DESTIPOVARIAZ", &types));
    AddNumbers();
    // The call also sets EdtTipoVar through its reference parameter; edit and combo stay in step
    // from here on.
    CBTipoVar = AddCoded(QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaBeniInv", " Tipo Variazione "), "GBTipoVar", EdtTipoVar, "EdtTipoVar",
        "CBTipoVar", types, "IDTIPOVARIAZ", { L("DESTIPOVARIAZ\t40\tDescr.") });
    QGridLayout* dates = AddBox(QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaBeniInv", " Data "), "GBData");
    EdtDataI = AddDate(dates, 0, 0, "LblDataI", QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaBeniInv", "Da"), "EdtDataI");
    EdtDataF = AddDate(dates, 0, 2, "LblDataF", QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaBeniInv", "A"), "EdtDataF");
    AddKinds();
    Criteria()->addStretch(1);
}

TFormStampaVarBeni::~TFormStampaVarBeni() { done(QDialog::Rejected); }

void TFormStampaVarBeni::ShowForm(const QString& caption, const QString& user)
{
    RunForm<TFormStampaVarBeni>(caption, user, sql::MainSession(), sql::MainProc());
}

QString TFormStampaVarBeni::TemplateName() const { return L("RptStampaVarBeni.rtm"); }

void TFormStampaVarBeni::Abbandona()
{
    TFormStampaBeniInv::Abbandona();
    // Clearing EdtTipoVar also clears CBTipoVar, through the link made in AddCoded, so the combo
    // needs no line of its own.
    for (controls::TCVEdit* e : { EdtProgrI, EdtProgrF, EdtTipoVar })
        e->SetText(QString());
    EdtDataI->SetText(QString());
    EdtDataF->SetText(QString());
}

// The mandatory edits are checked first, and the kinds only if those pass, so two warnings never
// appear for one click.
bool TFormStampaVarBeni::Check() { return table::CheckMandatoryEdits(this) && CheckKinds(); }

bool TFormStampaVarBeni::PreparaDati()
{
    // Here the variation kind and the two dates come before the number range, unlike in the other
    // forms. Five criteria and five flags make ten arguments; OpenPrint adds two, and the view
    // comes back at index 11.
    const QStringList args = QStringList { CBTipoVar->LookupValue().trimmed(), DateArg(EdtDataI), DateArg(EdtDataF), EdtProgrI->GetText().trimmed(),
                                 EdtProgrF->GetText().trimmed() }
        + KindFlags();
    return OpenPrint(L("fnVwPRNVariazioni"), args, L("IDBENE;IDVARIAZBENE;PROGRINVENT"),
        { L("DENOMINAZ"), L("DESTIPOVARIAZ"), L("CATEGORIA") }, { L("IMPORIGINARIO"), L("IMPVARVALORE"), L("IMPVARAMMORT") },
        { L("DTAVARIAZ") });
}

// --- the maintenance

TFormStampaManutenzione::TFormStampaManutenzione(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : TFormStampaBeniInv("FormStampaManutenzione", false, session, proc, parent)
{
    // The maintenance templates read their rows from a pipeline of this name, so it replaces the
    // default before Pipelines can run.
    MainPipeline = L("DBPipeBeni");
    TDataSource *types = nullptr, *executors = nullptr;
    m_lookUps.push_back(sql::LookUp(this, session, "PITipiManut", "PITIPIMANUT", "IDTIPOMANUT", "DESTIPOMANUT", &types));
    // The name joins RAGSOC, COGNOME, a blank and NOME, with nulls turned into empty text. A row
    // with only RAGSOC 'X' gives 'X ' and is trimmed to 'X'; COGNOME 'Y' and NOME 'Z' give 'Y Z'.
    // ORDER BY 3 sorts by this built name.
    m_lookUps.push_back(sql::Make(this, session, "CFCredDeb",
        L("SELECT c.IDCREDDEB AS ID, c.IDCREDDEB, RTRIM(LTRIM(COALESCE(c.RAGSOC, '') || COALESCE(c.COGNOME, '') || ' ' || COALESCE(c.NOME, ''))) "
          "AS DENOMINAZIONE FROM CFANAGRCREDDEB c ORDER BY 3"),
        &executors, {}, "IDCREDDEB"));
    // The letters are the values GetValue returns. Straordinaria tests for "S", so changing them
    // here means changing them there too.
    RgTipoStampa = AddRadio(QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaBeniInv", " Tipo Stampa "), "RgTipoStampa",
        { { QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaBeniInv", "Ordinaria"), "O" },
            { QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaBeniInv", "Straordinaria"), "S" } });
    AddNumbers();
    CBTipoManu = AddCoded(QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaBeniInv", " Tipo Manutenzione "), "GBTipoManu", EdtTipoManu,
        "EdtTipoManu", "CBTipoManu", types, "IDTIPOMANUT", { L("DESTIPOMANUT\t40\tDescrizione") });
    QGridLayout* dates = AddBox(QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaBeniInv", " Date lavori "), "GBDate");
    // Row 0 holds the start dates and row 1 the end dates. The row title takes column 0, so the
    // ranges begin at columns 1 and 3, each using two columns.
    AddLabel(dates, 0, 0, "LblInizio", QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaBeniInv", "Data inizio lavori"));
    EdtDataInizioI = AddDate(dates, 0, 1, "LblInizioI", QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaBeniInv", "Da"), "EdtDataInizioI");
    EdtDataInizioF = AddDate(dates, 0, 3, "LblInizioF", QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaBeniInv", "A"), "EdtDataInizioF");
    AddLabel(dates, 1, 0, "LblFine", QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaBeniInv", "Data fine lavori"));
    EdtDataFineI = AddDate(dates, 1, 1, "LblFineI", QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaBeniInv", "Da"), "EdtDataFineI");
    EdtDataFineF = AddDate(dates, 1, 3, "LblFineF", QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaBeniInv", "A"), "EdtDataFineF");
    CBTipoEsec = AddCoded(QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaBeniInv", " Esecutore "), "GBEsecutore", EdtTipoEsec, "EdtTipoEsec",
        "CBTipoEsec", executors, "IDCREDDEB", { L("DENOMINAZIONE\t40\tDenominazione"), L("IDCREDDEB\t9\tCodice") });
    AddKinds();
    Criteria()->addStretch(1);
}

TFormStampaManutenzione::~TFormStampaManutenzione() { done(QDialog::Rejected); }

void TFormStampaManutenzione::ShowForm(const QString& caption, const QString& user)
{
    RunForm<TFormStampaManutenzione>(caption, user, sql::MainSession(), sql::MainProc());
}

// Reads the radio group each time, so the template and the query follow the current choice. Both
// must be asked under the same choice, or the template would not fit the rows.
bool TFormStampaManutenzione::Straordinaria() const { return RgTipoStampa->GetValue() == QLatin1String("S"); }

QString TFormStampaManutenzione::TemplateName() const { return Straordinaria() ? L("RptStampaManutStr.rtm") : L("RptStampaManutOrd.rtm"); }

void TFormStampaManutenzione::Abbandona()
{
    TFormStampaBeniInv::Abbandona();
    RgTipoStampa->SetItemIndex(0);
    // Emptying the two code edits reaches their combos through the handlers set in AddCoded.
    for (controls::TCVEdit* e : { EdtProgrI, EdtProgrF, EdtTipoManu, EdtTipoEsec })
        e->SetText(QString());
    for (controls::TCVDBDateTime* d : { EdtDataInizioI, EdtDataInizioF, EdtDataFineI, EdtDataFineF })
        d->SetText(QString());
    // An edit that is already blank sends no textChanged, so the combo is also emptied directly.
    CBTipoEsec->SetLookupValue(QString());
}

bool TFormStampaManutenzione::Check() { return table::CheckMandatoryEdits(this) && CheckKinds(); }

bool TFormStampaManutenzione::PreparaDati()
{
    // Eight criteria come before the flags: kind, executor, the start range, the end range, then
    // the numbers. With the five flags that makes 13 arguments, and the view comes back at index
    // 14.
    const QStringList args = QStringList { CBTipoManu->LookupValue().trimmed(), CBTipoEsec->LookupValue().trimmed(), DateArg(EdtDataInizioI),
                                 DateArg(EdtDataInizioF), DateArg(EdtDataFineI), DateArg(EdtDataFineF), EdtProgrI->GetText().trimmed(),
                                 EdtProgrF->GetText().trimmed() }
        + KindFlags();
    // the kind of print chooses the function, the order and the template together
    const bool extraordinary = Straordinaria();
    return OpenPrint(extraordinary ? L("fnVwPRNManutStr") : L("fnVwPRNManutOrd"), args,
        extraordinary ? L("IDBENE;CATEGORIA;PROGRINVENT;IDMANUTSTR;DTAINIZIOLAV;DTAFINELAV")
                      : L("IDBENE;CATEGORIA;PROGRINVENT;IDMANUTORD;DTAINIZIOLAV;DTAFINELAV"),
        { L("DENOMINAZ"), L("DESTIPOMANUT"), L("NOTE"), L("DESATTO"), L("CATEGORIA") }, { L("IMPORIGINARIO"), L("IMPATTUALE"), L("IMPCOSTO") },
        { L("DTAINIZIOLAV"), L("DTAFINELAV") });
}

// --- the depreciation plans

TFormStampaPianiAmm::TFormStampaPianiAmm(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : TFormStampaBeniInv("FormStampaPianiAmm", false, session, proc, parent)
{
    AddNumbers();
    QGridLayout* years = AddBox(QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaBeniInv", " Esercizio "), "GBEsercizio");
    AddLabel(years, 0, 0, "LblEserI", QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaBeniInv", "Da"));
    EdtEserI = AddEdit(years, 0, 1, "EdtEserI", 4, false);
    AddLabel(years, 0, 2, "LblEserF", QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaBeniInv", "A"));
    EdtEserF = AddEdit(years, 0, 3, "EdtEserF", 4, false);
    // The values are not the item positions: the first item, Entrambi, has value 3. PreparaDati
    // sends the value, so the items can be reordered without changing what the function receives.
    RgTipoStampa = AddRadio(QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaBeniInv", " Tipo Stampa "), "RgTipoStampa",
        { { QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaBeniInv", "Entrambi"), "3" },
            { QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaBeniInv", "Aggiornati"), "1" },
            { QT_TRANSLATE_NOOP("corvan::inventory::TFormStampaBeniInv", "Non aggiornati"), "2" } });
    AddKinds();
    Criteria()->addStretch(1);
}

TFormStampaPianiAmm::~TFormStampaPianiAmm() { done(QDialog::Rejected); }

void TFormStampaPianiAmm::ShowForm(const QString& caption, const QString& user)
{
    RunForm<TFormStampaPianiAmm>(caption, user, sql::MainSession(), sql::MainProc());
}

QString TFormStampaPianiAmm::TemplateName() const { return L("RptStampaPianiAmm.rtm"); }

void TFormStampaPianiAmm::Abbandona()
{
    TFormStampaBeniInv::Abbandona();
    for (controls::TCVEdit* e : { EdtProgrI, EdtProgrF, EdtEserI, EdtEserF })
        e->SetText(QString());
    // Item 0 is Entrambi, so the form starts out with updated and not updated plans together.
    RgTipoStampa->SetItemIndex(0);
}

bool TFormStampaPianiAmm::Check() { return table::CheckMandatoryEdits(this) && CheckKinds(); }

bool TFormStampaPianiAmm::PreparaDati()
{
    // Years come before the inventory numbers, and the kind of print is the last criterion before
    // the flags. The choice only changes this argument; function, order and template stay the
    // same.
    const QStringList args = QStringList { EdtEserI->GetText().trimmed(), EdtEserF->GetText().trimmed(), EdtProgrI->GetText().trimmed(),
                                 EdtProgrF->GetText().trimmed(), RgTipoStampa->GetValue() }
        + KindFlags();
    return OpenPrint(L("fnVwPRNPianiAmmort"), args, L("IDBENE;ANNOAMMORT;PROGRINVENT"), { L("DENOMINAZ"), L("CATEGORIA") },
        { L("IMPORIGINARIO"), L("IMPATTUALE"), L("IMPAMMINI"), L("IMPAMMVAR"), L("IMPAMMTOT"), L("IMPAMMORT"), L("IMPAMMFONDO") }, {});
}

// Links each text key to the static function that opens the form. The keys are plain strings, so
// renaming a class does not change them and the compiler will not notice a mismatch.
void RegisterInventorySummaryPrints()
{
    print::RegisterPrintForms({
        {"TFormStampaQuadroGenInv.ShowForm", &TFormStampaQuadroGenInv::ShowForm},
        {"TFormStampaVarBeni.ShowForm", &TFormStampaVarBeni::ShowForm},
        {"TFormStampaManutenzione.ShowForm", &TFormStampaManutenzione::ShowForm},
        {"TFormStampaPianiAmm.ShowForm", &TFormStampaPianiAmm::ShowForm}});
}

} // namespace corvan::inventory
