#include "inventory/tables/FrmTabelleInv.h"

#include "core/base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSet.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "inventory/assets/InventorySql.h"
#include "movements/DMGestGenerale.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace corvan::inventory {

namespace {

using sql::L;

TFormTabInv::Driver g_driver;

ListField Text(const char* column, const char* caption, int maxLength = 255, bool multiLanguage = true)
{
    ListField f { column, caption };
    f.mandatory = true;
    f.multiLanguage = multiLanguage;
    f.maxLength = maxLength;
    return f;
}

ListField Masked(const char* column, const char* caption, const char* mask)
{
    ListField f { column, caption };
    f.mandatory = true;
    f.mask = mask;
    return f;
}

// An edit the list may leave empty.
ListField Optional(const char* column, const char* caption, const char* mask = "")
{
    ListField f { column, caption };
    f.mask = mask;
    f.maxLength = 10;
    return f;
}

ListField Radio(const char* column, const char* caption, QStringList items)
{
    ListField f { column, caption, FieldKind::Radio };
    f.items = std::move(items);
    return f;
}

ListField Combo(const char* column, const char* caption, const char* lookup, bool mandatory = false)
{
    ListField f { column, caption, FieldKind::Combo };
    f.lookup = lookup;
    f.mandatory = mandatory;
    return f;
}

ListField Key(const char* column, const char* caption, int maxLength, const char* mask = "")
{
    ListField f { column, caption };
    f.mandatory = true;
    f.maxLength = maxLength;
    f.mask = mask;
    f.flags = table::FieldKeyEdit | table::FieldIns | table::FieldSearch;
    return f;
}

ListField Memo(const char* column, const char* caption)
{
    ListField f { column, caption, FieldKind::Memo };
    f.multiLanguage = true;
    return f;
}

ListConfig Plain(const char* procedure, const char* package, const char* entity, const char* table, const char* key,
    const char* description, const char* group)
{
    return { procedure, package, entity, table, key, description, group, { Text(description, QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione")) } };
}

const char* const kBase = "PkInventTabBase";
const char* const kBis = "PkInventTabBaseBis";

QList<ListConfig> MakeLists()
{
    QList<ListConfig> lists {
        Plain("TFormMansioni", kBis, "PIMansioni", "PIMANSIONI", "IDMANSIONE", "DESMANSIONE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati della mansione ")),
        Plain("TFormTipiTrans", kBis, "PITipiTrans", "PITIPITRANS", "IDTIPOTRANS", "DESTIPOTRANS", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del tipo di transazione ")),
        Plain("TFormTipiManut", kBis, "PITipiManut", "PITIPIMANUT", "IDTIPOMANUT", "DESTIPOMANUT", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del tipo di manutenzione ")),
        Plain("TFormTipiAttoPr", kBis, "PITipiAttoPr", "PITIPIATTOPR", "IDTIPOATTOPR", "DESTIPOATTOPR", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del tipo di atto ")),
        Plain("TFormAccessori", kBase, "PIAccessori", "PIACCESSORI", "IDACCESSORIO", "DESACCESSORIO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati dell'accessorio ")),
        Plain("TFormMotiviCess", kBis, "PIMotiviCessaz", "PIMOTIVICESSAZ", "IDMOTIVOCESSAZ", "DESMOTIVOCESSAZ", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del motivo di cessazione ")),
        Plain("TFormTipiVar", kBis, "PITipiVariaz", "PITIPIVARIAZ", "IDTIPOVARIAZ", "DESTIPOVARIAZ", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del tipo di variazione ")),
        Plain("TFormToponimi", kBis, "PIToponimi", "PITOPONIMI", "IDTOPONIMO", "DESTOPONIMO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del toponimo ")),
        Plain("TFormFrazioni", kBase, "PIFrazioni", "PIFRAZIONI", "IDFRAZIONE", "DESFRAZIONE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati della frazione ")),
        Plain("TFormConservaz", kBase, "PIConservaz", "PICONSERVAZ", "IDCONSERVAZ", "DESCONSERVAZ", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati dello stato di conservazione ")),
        Plain("TFormTitoliPropr", kBis, "PITitoliPropr", "PITITOLIPROPR", "IDTITOLOPROPR", "DESTITOLOPROPR", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del titolo di proprietà ")),
        Plain("TFormQualTerreni", kBase, "PICatQualTerreni", "PICATQUALTERRENI", "IDCATQUALTERRENI", "DESCATQUALTERRENI", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati della qualità ")),
        Plain("TFormCatQuartieri", kBase, "PICatQuartieri", "PICATQUARTIERI", "IDCATQUARTIERE", "DESCATQUARTIERE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del quartiere ")),
        Plain("TFormTipiVerbale", kBis, "PITipiVerbale", "PITIPIVERBALE", "IDTIPOVERBALE", "DESTIPOVERBALE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del tipo di verbale ")),
        { "TFormRilevComp", kBis, "PIRilevCompil", "PIRILEVCOMPIL", "IDRILEVCOMPIL", "DESRILEVCOMPIL", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del rilevatore / compilatore "),
            { Radio("FLRILEVCOMPIL", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Tipo "), { L(QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Rilevatore")) + L("=R"), L(QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Compilatore")) + L("=C") }),
                Text("DESRILEVCOMPIL", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione")), Memo("NOTE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Note")) } },
        { "TFormProvenienze", kBis, "PIProvenienze", "PIPROVENIENZE", "IDPROVENIENZA", "DESPROVENIENZA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati della provenienza "),
            { Text("DESPROVENIENZA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione")),
                Radio("FLACQUCOSTR", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Tipo "), { L(QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Acquisto")) + L("=A"), L(QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Costruzione")) + L("=C"), L(QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Nessuno")) + L("=N") }) } },
        { "TFormVincoli", kBis, "PITipiVincolo", "PITIPIVINCOLO", "IDTIPOVINCOLO", "DESTIPOVINCOLO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del tipo di vincolo "),
            { Radio("FLCATEGORIA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Categoria "), { L(QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Vincolo")) + L("=V"), L(QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Servitù")) + L("=S") }),
                Text("DESTIPOVINCOLO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione")) } },
        { "TFormCarattTecn", kBase, "PICarattTecn", "PICARATTTECN", "IDCARATTTECN", "DESCARATTTECN", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati della caratteristica "),
            { Text("DESCARATTTECN", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione")), Text("DESUNITAMISURA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Unità di misura"), 50, false),
                Radio("TIPOMISURA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Tipo Misura "),
                    { L(QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Numerico")) + L("=N"), L(QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Alfanumerico")) + L("=A"), L(QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Data")) + L("=D"), L(QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Si/No")) + L("=S") }) } },
        { "TFormZoneCens", kBis, "PIZoneCensuarie", "PIZONECENSUARIE", "IDZONACENSUARIA", "CODZONACENSUARIA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati della zona censuaria "),
            { Masked("CODZONACENSUARIA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Codice zona"), ">aaaaaaaaa;1;_"), Text("DESZONACENSUARIA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione")) } },
        { "TFormCatCategorie", kBase, "PICatCategorie", "PICATCATEGORIE", "IDCATCATEGORIA", "CODCATGRUPPO, NUMCATCATEGORIA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati della categoria catastale "),
            { Masked("CODCATGRUPPO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Gruppo"), ">c;1;_"), Masked("NUMCATCATEGORIA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Numero"), "99;1;_"),
                Text("DESCATCATEGORIA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione")) } },
        { "TFormCatColtureTav", kBase, "PICatColtureTav", "PICATCOLTURETAV", "IDCATCOLTURATAV", "CODCATCOLTURATAV", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati della coltura "),
            { Masked("CODCATCOLTURATAV", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Codice"), ">aaaaaaaaaa;1;_"), Text("DESCATCOLTURATAV", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione")) } },
        { "TFormAmmort", kBase, "PIAmmCoeff", "PIAMMCOEFF", "IDAMMCOEFF", "IDAMMCOEFF", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del coefficiente "),
            { Key("IDAMMCOEFF", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Codice"), 9, "999999999"), Text("DESAMMCOEFF", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione")),
                Masked("PERCAMMCOEFF", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Percentuale"), "") },
            true },
        { "TFormGradiAmm", kBase, "PIAmmGradi", "PIAMMGRADI", "ESERAMMGRADI", "ESERAMMGRADI", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del grado di ammortamento "),
            { Key("ESERAMMGRADI", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Esercizio"), 4, "9999"), Masked("PERCAMMGRADI", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Percentuale"), "") }, true, true },
        { "TFormStrade", kBis, "PIStrade", "PISTRADE", "IDSTRADA", "DESTOPONIMO, DESSTRADA, DESFRAZIONE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati della strada "),
            { Combo("IDTOPONIMO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Toponimo"), "PITOPONIMI IDTOPONIMO DESTOPONIMO"), Text("DESSTRADA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione")),
                Combo("IDFRAZIONE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Frazione"), "PIFRAZIONI IDFRAZIONE DESFRAZIONE"), Combo("IDRCITTA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Città"), "CPCITTA IDRCITTA DESCITTA") },
            false, false,
            { { "IDSTRADA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Codice") }, { "DESTOPONIMO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Toponimo") }, { "DESSTRADA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione") }, { "DESFRAZIONE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Frazione") } } },
        { "TFormCollContEc", kBase, "PIBMCollContEc", "PIBMCOLLCONTEC", "IDBMCOLLCONTEC", "MASTRO, CONTO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Collegamento alla contabilità economica "),
            { Combo("MASTRO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Mastro"), "CFMASTRICONTABECONOMICA MASTRO DESMASTRO", true), Masked("CONTO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Conto"), "") } },
        { "TFormFunzionari", kBase, "PIFunzionari", "PIFUNZIONARI", "IDFUNZIONARIO", "IDFUNZIONARIO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del funzionario "),
            { Combo("IDCREDDEB", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Funzionario"), "CFANAGRCREDDEB IDCREDDEB RAGSOC!", true), Optional("CODCDR", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Centro / Responsabile"), "999999999"),
                Combo("IDMANSIONE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Mansione"), "PIMANSIONI IDMANSIONE DESMANSIONE") } },
        { "TFormLocalizzazioni", kBase, "PILocalizzaz", "PILOCALIZZAZ", "IDLOCALIZZAZ", "IDLOCALIZZAZ", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati della localizzazione "),
            { Combo("IDSTRADA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Strada"), "PISTRADE IDSTRADA DESSTRADA"), Optional("NUMCIVICO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Numero civico")),
                Optional("LETTERA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Lettera")), Optional("SCALA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Scala")), Memo("PIANO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Piano")), Optional("INTERNO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Interno")),
                Combo("IDEDIFICIO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Edificio"), "PIEDIFICI IDEDIFICIO DESEDIFICIO"), Optional("NUMLOCALE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Locale"), "999999999") },
            false, true },
        Plain("TFormEdificiLoc", kBase, "PIEdifici", "PIEDIFICI", "IDEDIFICIO", "DESEDIFICIO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati dell'edificio ")),
        { "TFormBMCatClassi", kBase, "PIBMCategorie", "PIBMCATEGORIE", "IDBMCATEGORIA", "DESBMCATEGORIA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati della categoria "),
            { Key("IDBMCATEGORIA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Codice"), 9, "999999999"), Text("DESBMCATEGORIA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione")) }, true },
    };
    // optional edits
    for (ListConfig& c : lists)
        for (ListField& f : c.fields)
            if (f.kind == FieldKind::Edit && !*f.mask && f.maxLength == 0)
                f.mandatory = QByteArray(f.column).startsWith("PERC") || QByteArray(f.column) == "CONTO";
    lists[int(lists.size()) - 2].print = true; // buildings print
    return lists;
}

} // namespace

const QList<ListConfig>& InventoryLists()
{
    static const QList<ListConfig> lists = MakeLists();
    return lists;
}

const ListConfig* FindList(const QString& procedure)
{
    for (const ListConfig& c : InventoryLists())
        if (L(c.procedure) == procedure)
            return &c;
    return nullptr;
}

TFormTabInv::Driver TFormTabInv::SetDriver(Driver driver)
{
    Driver previous = std::move(g_driver);
    g_driver = std::move(driver);
    return previous;
}

TFormTabInv::TFormTabInv(const ListConfig& config, TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : table::TFormTable(parent), m_config(config)
{
    setObjectName(L(config.procedure).mid(1));
    SetStoredProc(proc);
    auto* group = new QGroupBox(EditPanel);
    m_labels << qMakePair(static_cast<QWidget*>(group), config.group);
    (new QHBoxLayout(EditPanel))->addWidget(group);
    auto* grid = new QGridLayout(group);

    // the query: the key as ID, the fields (language columns joined), the stamp
    QStringList columns { L("t.%1 AS ID").arg(L(config.key)) };
    QStringList languages;
    if (!config.typedKey)
        columns << L("t.") + L(config.key);
    for (const ListField& f : config.fields) {
        columns << (f.multiLanguage ? sql::Joined(L("t"), L(f.column)) : L("t.") + L(f.column));
        if (f.multiLanguage)
            languages << L(f.column);
    }
    for (const auto& [column, title] : config.columns)
        if (!columns.contains(L("t.") + L(column)) && !languages.contains(L(column)) && L(column) != L(config.key)) {
            columns << sql::Joined(L("t"), L(column));
            languages << L(column);
        }
    QString order;
    for (const QString& o : L(config.order).split(L(", ")))
        order += (order.isEmpty() ? L("t.") : L(", t.")) + o;
    TDataSource* source = nullptr;
    m_query = sql::Make(this, session, config.entity,
        L("SELECT %1, t.CODSES, t.TMSLOCK FROM %2 t").arg(columns.join(L(", ")), L(config.table)) + sql::Separator() + L(" ORDER BY ") + order,
        &source, languages);

    int row = 0;
    for (const ListField& f : config.fields) {
        QWidget* control = nullptr;
        switch (f.kind) {
        case FieldKind::Edit: {
            auto* e = new controls::TCVEdit(group);
            if (f.maxLength)
                e->setMaxLength(f.maxLength);
            if (*f.mask)
                e->SetEditMask(L(f.mask));
            e->SetMandatory(f.mandatory);
            e->SetMultiLanguage(f.multiLanguage);
            control = e;
            break;
        }
        case FieldKind::Memo: {
            auto* m = new controls::TCVMemo(group);
            m->SetMultiLanguage(f.multiLanguage);
            m->setMaximumHeight(60);
            control = m;
            break;
        }
        case FieldKind::Radio: {
            auto* r = new controls::TCVRadioGroup(group);
            QStringList captions;
            for (const QString& item : f.items) {
                captions << item.section(QLatin1Char('='), 0, 0);
                r->Values << item.section(QLatin1Char('='), 1);
            }
            r->SetItems(captions);
            r->SetColumns(int(captions.size()));
            r->SetItemIndex(0);
            m_labels << qMakePair(static_cast<QWidget*>(r), f.caption);
            control = r;
            break;
        }
        case FieldKind::Combo: {
            QStringList parts = L(f.lookup).split(QLatin1Char(' '));
            // a description ending in "!" has no language versions
            const bool plain = parts[2].endsWith(QLatin1Char('!'));
            parts[2].remove(QLatin1Char('!'));
            TDataSource* lookupSource = nullptr;
            auto* lookup = sql::Make(this, session, f.column,
                L("SELECT t.%1 AS ID, t.%1, %2 FROM %3 t").arg(parts[1], plain ? L("t.") + parts[2] : sql::Joined(L("t"), parts[2]), parts[0]) +
                    sql::Separator() + L(" ORDER BY 3"),
                &lookupSource, plain ? QStringList() : QStringList { parts[2] }, "ID");
            m_lookups << lookup;
            auto* c = new controls::TCVDBLookupCombo(group);
            c->SetLookupTable(lookupSource);
            c->SetLookupField(parts[1]);
            c->SetSelected({ parts[2] + L("\t40\t") });
            c->SetMandatory(f.mandatory);
            control = c;
            break;
        }
        }
        control->setObjectName(L(f.column));
        if (f.kind != FieldKind::Radio) {
            auto* label = new QLabel(group);
            label->setBuddy(control);
            m_labels << qMakePair(static_cast<QWidget*>(label), f.caption);
            grid->addWidget(label, row, 0);
        }
        grid->addWidget(control, row++, 1);
        AddField(control, L(f.column), f.flags);
    }
    grid->setColumnStretch(1, 1);

    SetEntity(L(config.package), L(config.entity));
    SetKeyColumns({ L(config.key) });
    SetEditsOnlyWhileEditing(true);
    SetHasPrint(config.print);
    for (TCVOraQuery* lookup : m_lookups)
        lookup->open();
    m_query->open();
    SetMainDataSet(m_query);
    QStringList gridColumns;
    QList<QPair<const char*, const char*>> titles = config.columns;
    if (titles.isEmpty()) {
        if (!config.typedKey)
            titles << qMakePair(config.key, QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Codice"));
        for (const ListField& f : config.fields)
            if (f.kind != FieldKind::Combo && f.kind != FieldKind::Memo)
                titles << qMakePair(f.column, f.caption);
    }
    for (const auto& [column, title] : titles)
        gridColumns << L(column);
    m_titles = titles;
    connect(m_query, &TDataSet::afterOpen, this, [this] { retranslateUi(); });
    DBGrid->SetColumns(gridColumns);
    connect(DBGrid, &controls::TCVwwDBGrid::TitleButtonClick, this, [this](const QString& field) { table::SortDataSetBy(m_query, field); });
    retranslateUi();
}

TFormTabInv::~TFormTabInv()
{
    // the grid and the combos go before their data sets
    SetMainDataSet(nullptr);
    delete DBGrid;
    DBGrid = nullptr;
    delete EditPanel;
    EditPanel = nullptr;
}

QWidget* TFormTabInv::FieldControl(const QString& column) const
{
    for (const table::TTableField& f : Fields())
        if (f.column == column)
            return f.control;
    return nullptr;
}

bool TFormTabInv::Esci()
{
    if (Mode() != table::ModeRicerca &&
        ShowMsgDlg(Caption(), tr(" Annullare l'operazione in corso ?"), IconWarning, corvan::BtnOk | corvan::BtnAnnulla) != ResultOk)
        return false;
    return table::TFormTable::Esci();
}

void TFormTabInv::retranslateUi()
{
    table::TFormTable::retranslateUi();
    for (const auto& [widget, caption] : m_labels) {
        const QString text = QCoreApplication::translate("corvan::inventory::TFormTabInv", caption);
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(text);
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            box->setTitle(text);
    }
    // the titles of the grid and of the find form, already in the language of the captions
    QList<QPair<const char*, const char*>> titles;
    for (const ListField& f : m_config.fields)
        titles << qMakePair(f.column, f.caption);
    titles << m_titles;
    for (const auto& [column, title] : titles)
        if (TField* f = m_query ? m_query->findField(L(column)) : nullptr)
            f->setDisplayLabel(QCoreApplication::translate("corvan::inventory::TFormTabInv", title).trimmed());
    for (const ListField& f : m_config.fields)
        if (f.kind == FieldKind::Radio)
            if (auto* r = qobject_cast<controls::TCVRadioGroup*>(FieldControl(L(f.column)))) {
                QStringList captions;
                for (const QString& item : f.items)
                    captions << QCoreApplication::translate("corvan::inventory::TFormTabInv", item.section(QLatin1Char('='), 0, 0).toUtf8().constData());
                const int index = r->ItemIndex();
                r->SetItems(captions);
                r->SetItemIndex(index);
            }
}

void TFormTabInv::ShowForm(const ListConfig& config, const QString& caption, const QString& user, const QString& rights)
{
    movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance();
    TFormTabInv form(config, dm ? dm->Session() : nullptr, dm ? dm->Proc() : nullptr);
    form.Setup(caption, user, rights);
    form.LoadRecord();
    if (g_driver) {
        g_driver(form);
        return;
    }
    form.exec();
}

void RegisterInventoryTableForms()
{
    for (const ListConfig& c : InventoryLists())
        CommandDispatcher::instance().RegisterShowForm(L(c.procedure) + L(".ShowForm"), [&c](const ShowFormArgs& a) {
            TFormTabInv::ShowForm(c, a.caption, a.user, a.rights);
            return QVariant();
        });
}

} // namespace corvan::inventory
