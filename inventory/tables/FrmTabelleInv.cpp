#include "inventory/tables/FrmTabelleInv.h"
#include "inventory/tables/FrmExpTracInv.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSet.h"
#include "core/data/DataSetModel.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DataSetHelpers.h"
#include "inventory/common/InventorySql.h"
#include "inventory/tables/FrmStampaEdifici.h"
#include "inventory/tables/FrmStampaLocalizzazioni.h"
#include "movements/DMGestGenerale.h"

#include <QAction>
#include <QPushButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QToolButton>
#include <utility>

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

// A column as configurations name it: "NAME" of the list's own table, "a.NAME" of the table joined
// as "a", a final "!" when it has no language versions.
struct GridColumn {
    QString alias, name;
    bool plain = false;
};

GridColumn ParseColumn(const char* column)
{
    QString c = L(column);
    GridColumn g;
    g.plain = c.endsWith(QLatin1Char('!'));
    c.remove(QLatin1Char('!'));
    g.alias = c.contains(QLatin1Char('.')) ? c.section(QLatin1Char('.'), 0, 0) : L("t");
    g.name = c.section(QLatin1Char('.'), -1);
    return g;
}

// A combo whose list follows the choice of another field.
struct Dependent {
    controls::TCVDBLookupCombo* combo;
    TCVOraQuery* lookup;
    QString parent;
};

// Paints the rows that the list's flag marks modifiable ("S") in light red, so that they stand out.
class ModifiableRows : public QStyledItemDelegate {
public:
    ModifiableRows(const char* flag, QObject* parent) : QStyledItemDelegate(parent), m_flag(L(flag)) { }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto* model = qobject_cast<const DataSetModel*>(index.model());
        const TDataSet* ds = model ? model->dataSet() : nullptr;
        const TField* f = ds && ds->active() ? ds->findField(m_flag) : nullptr;
        if (f && ds->valueAt(index.row(), f->index()).toString() == QLatin1String("S"))
            option->backgroundBrush = QColor(0xFF, 0x80, 0x80);
    }

private:
    QString m_flag;
};

const char* const kBase = "PkInventTabBase";
const char* const kBis = "PkInventTabBaseBis";

QList<ListConfig> MakeLists()
{
    QList<ListConfig> lists {
        Plain("TFormMansioni", kBis, "PIMansioni", "PIMANSIONI", "IDMANSIONE", "DESMANSIONE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati della mansione ")),
        Plain("TFormTipiTrans", kBis, "PITipiTrans", "PITIPITRANS", "IDTIPOTRANS", "DESTIPOTRANS", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del tipo di transazione ")),
        Plain("TFormTipiManut", kBis, "PITipiManut", "PITIPIMANUT", "IDTIPOMANUT", "DESTIPOMANUT", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del tipo di manutenzione ")),
        Plain("TFormTipiAttoPr", kBis, "PITipiAttoPr", "PITIPIATTOPR", "IDTIPOATTOPR", "DESTIPOATTOPR", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del tipo di atto di Proprietà ")),
        Plain("TFormAccessori", kBase, "PIAccessori", "PIACCESSORI", "IDACCESSORIO", "DESACCESSORIO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati dell'accessorio ")),
        Plain("TFormMotiviCess", kBis, "PIMotiviCessaz", "PIMOTIVICESSAZ", "IDMOTIVOCESSAZ", "DESMOTIVOCESSAZ", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del motivo di cessazione ")),
        Plain("TFormTipiVar", kBis, "PITipiVariaz", "PITIPIVARIAZ", "IDTIPOVARIAZ", "DESTIPOVARIAZ", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del tipo di variazione ")),
        Plain("TFormToponimi", kBis, "PIToponimi", "PITOPONIMI", "IDTOPONIMO", "DESTOPONIMO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del toponimo ")),
        Plain("TFormFrazioni", kBase, "PIFrazioni", "PIFRAZIONI", "IDFRAZIONE", "DESFRAZIONE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati della frazione ")),
        Plain("TFormConservaz", kBase, "PIConservaz", "PICONSERVAZ", "IDCONSERVAZ", "DESCONSERVAZ", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati della conservazione ")),
        Plain("TFormTitoliPropr", kBis, "PITitoliPropr", "PITITOLIPROPR", "IDTITOLOPROPR", "DESTITOLOPROPR", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del titolo di proprietà ")),
        Plain("TFormQualTerreni", kBase, "PICatQualTerreni", "PICATQUALTERRENI", "IDCATQUALTERRENI", "DESCATQUALTERRENI", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati della qualità del terreno ")),
        Plain("TFormCatQuartieri", kBase, "PICatQuartieri", "PICATQUARTIERI", "IDCATQUARTIERE", "DESCATQUARTIERE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del comune catastale ")),
        Plain("TFormTipiVerbale", kBis, "PITipiVerbale", "PITIPIVERBALE", "IDTIPOVERBALE", "DESTIPOVERBALE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del tipo verbale ")),
        { "TFormRilevComp", kBis, "PIRilevCompil", "PIRILEVCOMPIL", "IDRILEVCOMPIL", "DESRILEVCOMPIL", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del ril./comp."),
            { Radio("FLRILEVCOMPIL", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Tipo "), { L(QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Rilevatore")) + L("=R"), L(QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Compilatore")) + L("=C") }),
                Text("DESRILEVCOMPIL", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione")), Memo("NOTE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Note")) } },
        { "TFormProvenienze", kBis, "PIProvenienze", "PIPROVENIENZE", "IDPROVENIENZA", "DESPROVENIENZA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati della provenienza "),
            { Text("DESPROVENIENZA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione")),
                Radio("FLACQUCOSTR", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Tipo "), { L(QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Acquisto")) + L("=A"), L(QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Costruzione")) + L("=C"), L(QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Nessuno")) + L("=N") }) } },
        { "TFormVincoli", kBis, "PITipiVincolo", "PITIPIVINCOLO", "IDTIPOVINCOLO", "DESTIPOVINCOLO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del tipo di vincolo "),
            { Radio("FLCATEGORIA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Categoria "), { L(QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Vincolo")) + L("=V"), L(QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Servitù")) + L("=S") }),
                Text("DESTIPOVINCOLO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione")) } },
        { "TFormCarattTecn", kBase, "PICarattTecn", "PICARATTTECN", "IDCARATTTECN", "DESCARATTTECN", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati della caratteristica tecnica "),
            { Text("DESCARATTTECN", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione")), Text("DESUNITAMISURA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descr. Misura"), 50, false),
                Radio("TIPOMISURA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Tipo Misura "),
                    { L(QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Intero")) + L("=I"), L(QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Decimale")) + L("=D"), L(QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Stringa")) + L("=S"), L(QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Flag")) + L("=F") }) },
            false, false,
            { { "IDCARATTTECN", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Codice") }, { "DESCARATTTECN", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione") },
                { "DESUNITAMISURA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descr. U.tà Misura") }, { "TIPOMISURA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Tipo Valore") } } },
        // the natures of the debts and credits of the intangible-assets register, each on its side
        { "TFormNaturaBene", "pkInventImmat", "PINatBene", "PINATBENE", "IDNATBENE", "DESTIPOBENE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati della natura del bene"),
            { Radio("FLDEBCRED", "", { L(QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Debiti ")) + L("=D"), L(QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Crediti")) + L("=C") }),
                Text("DESTIPOBENE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione"), 1023) },
            false, false,
            { { "IDNATBENE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Codice") }, { "FLDEBCRED", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Deb.\\Cred.") }, { "DESTIPOBENE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione") } } },
        { "TFormZoneCens", kBis, "PIZoneCensuarie", "PIZONECENSUARIE", "IDZONACENSUARIA", "CODZONACENSUARIA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati della zona censuaria "),
            { Masked("CODZONACENSUARIA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Codice zona"), ">aaaaaaaaa;1;_"), Text("DESZONACENSUARIA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione")) } },
        { "TFormCatCategorie", kBase, "PICatCategorie", "PICATCATEGORIE", "IDCATCATEGORIA", "CODCATGRUPPO, NUMCATCATEGORIA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati della categoria del catasto "),
            { Masked("CODCATGRUPPO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Gruppo"), ">c;1;_"), Masked("NUMCATCATEGORIA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Numero"), "99;1;_"),
                Text("DESCATCATEGORIA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione")) } },
        { "TFormCatColtureTav", kBase, "PICatColtureTav", "PICATCOLTURETAV", "IDCATCOLTURATAV", "CODCATCOLTURATAV", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati della Classificazione della Coltura relativa al Catasto Tavolare "),
            { Masked("CODCATCOLTURATAV", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Codice"), ">aaaaaaaaaa;1;_"), Text("DESCATCOLTURATAV", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione")) } },
        { "TFormAmmort", kBase, "PIAmmCoeff", "PIAMMCOEFF", "IDAMMCOEFF", "IDAMMCOEFF", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del coeff.di amm. "),
            { Key("IDAMMCOEFF", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Codice"), 9, "999999999"), Text("DESAMMCOEFF", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione")),
                Masked("PERCAMMCOEFF", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Percentuale"), "") },
            true },
        { "TFormGradiAmm", kBase, "PIAmmGradi", "PIAMMGRADI", "ESERAMMGRADI", "ESERAMMGRADI", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del grado di ammortamento "),
            { Key("ESERAMMGRADI", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Esercizio"), 4, "9999"), Masked("PERCAMMGRADI", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Percentuale"), "") }, true, true },
        { "TFormStrade", kBis, "PIStrade", "PISTRADE", "IDSTRADA", "ORDTOPONIMO, DESSTRADA, fr.DESFRAZIONE, ci.DESCITTA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati della strada "),
            { Combo("IDTOPONIMO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Toponimo"), "PITOPONIMI IDTOPONIMO DESTOPONIMO"), Text("DESSTRADA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione")),
                Combo("IDFRAZIONE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Frazione"), "PIFRAZIONI IDFRAZIONE DESFRAZIONE"), Combo("IDRCITTA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Città"), "CPCITTA IDRCITTA DESCITTA") },
            false, false,
            { { "IDSTRADA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Codice") }, { "tp.DESTOPONIMO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Toponimo") }, { "DESSTRADA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione") },
                { "fr.DESFRAZIONE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Frazione") }, { "ci.DESCITTA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Città") } } },
        { "TFormCollContEc", kBase, "PIBMCollContEc", "PIBMCOLLCONTEC", "IDBMCOLLCONTEC", "MASTRO, CONTO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Gestione Collegamento Cont. Ec. "),
            { Combo("MASTRO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Mastro"), "CFMASTRICONTABECONOMICA MASTRO DESMASTRO", true), Masked("CONTO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Conto"), "") } },
        { "TFormFunzionari", kBase, "PIFunzionari", "PIFUNZIONARI", "IDFUNZIONARIO", "IDFUNZIONARIO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del funzionario "),
            { Combo("IDCREDDEB", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Funzionario"), "CFANAGRCREDDEB IDCREDDEB RAGSOC!", true),
                Combo("NUMCDR", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Cod. C. di R."), "CFDESCENTRIRESP NUMCDR DESCDR"),
                Combo("CODCDR", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Responsabile"), "CFCENTRIRESPONSABILITA CODCDR r.DESRESP!"),
                Combo("IDMANSIONE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Mansione"), "PIMANSIONI IDMANSIONE DESMANSIONE") },
            false, false,
            { { "IDFUNZIONARIO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Codice") }, { "IDCREDDEB", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Cod. Cred.") },
                { "cd.RAGSOC!", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Creditore") }, { "NUMCDR", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Cod.C.di R.") },
                { "cr.CODRESP!", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Cod.Resp.") }, { "ms.DESMANSIONE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Mansione") } } },
        { "TFormLocalizzazioni", kBase, "PILocalizzaz", "PILOCALIZZAZ", "IDLOCALIZZAZ", "IDLOCALIZZAZ", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati della localizzazione "),
            { Combo("IDSTRADA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Strada"), "PISTRADE IDSTRADA DESSTRADA"), Optional("NUMCIVICO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Numero civico")),
                Optional("LETTERA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Lettera")), Optional("SCALA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Scala")), Memo("PIANO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Piano")), Optional("INTERNO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Interno")),
                Combo("IDEDIFICIO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Edificio"), "PIEDIFICI IDEDIFICIO DESEDIFICIO"), Combo("NUMLOCALE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Locale"), "PILOCALI NUMLOCALE DESLOCALE") },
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
    auto at = [&lists](const char* procedure) -> ListConfig& {
        for (ListConfig& c : lists)
            if (qstrcmp(c.procedure, procedure) == 0)
                return c;
        Q_UNREACHABLE();
    };
    // a street's toponym, hamlet and town are read through their keys
    // (ordered by the toponym's name the street keeps, which its index serves); the thousands of towns
    // are read when a street is first written. The joins share their keys (USING), so that the
    // look-up's conditions on a key name one column.
    ListConfig& streets = at("TFormStrade");
    streets.joins = " LEFT JOIN PITOPONIMI tp USING (IDTOPONIMO) LEFT JOIN PIFRAZIONI fr USING (IDFRAZIONE) LEFT JOIN CPCITTA ci USING (IDRCITTA)";
    streets.fields[3].onDemand = true;
    ListConfig& characteristics = at("TFormCarattTecn");
    characteristics.modifiable = "FLMODIFICA";
    characteristics.fields[1].mandatory = false; // the unit of measure
    // the rooms offered are those of the building chosen
    for (ListField& f : at("TFormLocalizzazioni").fields)
        if (qstrcmp(f.column, "NUMLOCALE") == 0) {
            f.where = "t.IDEDIFICIO = :IDEDIFICIO";
            f.parent = "IDEDIFICIO";
        }
    // an official: a party flagged as official, the manager of a centre (the assignment saved), a duty
    ListConfig& officials = at("TFormFunzionari");
    officials.joins = " JOIN CFANAGRCREDDEB cd USING (IDCREDDEB) LEFT JOIN CFCENTRIRESPONSABILITA cr USING (CODCDR) LEFT JOIN PIMANSIONI ms USING (IDMANSIONE)";
    officials.order = "cd.RAGSOC, t.IDFUNZIONARIO";
    officials.fields[0].where = "t.FLFUNZIONARIO = 'S'";
    officials.fields[1].flags = 0;
    officials.fields[1].from = "cr";
    officials.fields[2].where = "t.NUMCDR = :NUMCDR";
    officials.fields[2].lookupJoins = " JOIN CFRESPONSABILI r ON r.CODRESP = t.CODRESP";
    officials.fields[2].parent = "NUMCDR";
    ListConfig& buildings = at("TFormEdificiLoc");
    buildings.print = true;
    buildings.tab = QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Edifici");
    buildings.detail = "TFormEdificiLoc.Locali";
    ListConfig& categories = at("TFormBMCatClassi");
    categories.fields[0].checked = true;
    categories.tab = QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Categorie");
    categories.detail = "TFormBMCatClassi.Classi";
    categories.columns = { { "IDBMCATEGORIA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Cod. Cat.") },
        { "DESBMCATEGORIA", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione") } };
    // the property side of the economic chart: its ledgers, a link listed with its account
    ListConfig& links = at("TFormCollContEc");
    links.fields[0].where = "t.TIPO = 'P'";
    links.fields[1].maxLength = 4;
    links.joins = " JOIN CFCONTICONTABECONOMICA c USING (MASTRO, CONTO)";
    links.columns = { { "IDBMCOLLCONTEC", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Codice") },
        { "MASTRO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Mastro") }, { "CONTO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Conto") },
        { "c.DESCONTO", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione") } };
    return lists;
}

// The levels below: the classes of a category, the rooms of a building.
QList<ListConfig> MakeDetails()
{
    ListField code = Key("CODBMCLASSE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Cod. Classe"), 10, ">aaaaaaaaaa;1;_");
    code.flags |= table::FieldUpd;
    code.checked = true;
    ListConfig classes { "TFormBMCatClassi.Classi", kBase, "PIBMClassi", "PIBMCLASSI", "IDBMCLASSE", "DESBMCLASSE",
        QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati della classe "),
        { code, Text("DESBMCLASSE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione")) }, false, false,
        { { "CODBMCLASSE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Cod. Classe") },
            { "DESBMCLASSE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descr. Classe") } } };
    classes.id = "t.IDBMCATEGORIA || '§' || t.IDBMCLASSE";
    classes.tab = QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Classi");
    classes.master = "IDBMCATEGORIA";
    classes.masterCaption = QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Categoria");
    ListConfig rooms { "TFormEdificiLoc.Locali", kBase, "PILocali", "PILOCALI", "NUMLOCALE", "DESLOCALE",
        QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", " Dati del locale "),
        { Text("DESLOCALE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Descrizione")) }, false, true,
        { { "NUMLOCALE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Numero") },
            { "DESLOCALE", QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Locale") } } };
    rooms.tab = QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Locali");
    rooms.master = "IDEDIFICIO";
    rooms.masterCaption = QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Edificio");
    rooms.keys = "IDEDIFICIO, NUMLOCALE";
    return { classes, rooms };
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

const ListConfig* DetailList(const ListConfig& config)
{
    static const QList<ListConfig> details = MakeDetails();
    for (const ListConfig& c : details)
        if (config.detail && qstrcmp(c.procedure, config.detail) == 0)
            return &c;
    return nullptr;
}

TFormTabInv::Driver TFormTabInv::SetDriver(Driver driver)
{
    return std::exchange(g_driver, std::move(driver));
}

TFormTabInv::TFormTabInv(const ListConfig& config, TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : table::TFormTable(parent), m_config(config)
{
    setObjectName(L(config.procedure).mid(1));
    SetStoredProc(proc);
    auto* panel = new QHBoxLayout(EditPanel);
    m_levels << LevelData { &config };
    if (const ListConfig* detail = DetailList(config))
        m_levels << LevelData { detail };
    for (LevelData& level : m_levels) {
        buildLevel(level, session, EditPanel);
        panel->addWidget(level.group);
        level.fields = ReplaceFields({});
    }
    if (m_levels.size() > 1) {
        // the level below lists the rows of the row current above
        LevelData& detail = m_levels[1];
        detail.query->setFilterSql(L("t.%1 = :%1").arg(L(detail.config->master)));
        detail.query->setMasterSource(m_levels[0].source);
        connect(m_levels[0].source, &TDataSource::scrolled, this, [this] { showMaster(); });
        m_tabs = new QTabBar(this);
        m_tabs->setObjectName(QStringLiteral("PageControl"));
        for (const LevelData& level : m_levels)
            m_tabs->addTab(QString());
        for (QBoxLayout* l : findChildren<QBoxLayout*>())
            if (const int at = l->indexOf(DBGrid); at >= 0) {
                l->insertWidget(at, m_tabs);
                break;
            }
        connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
            if (!SetLevel(index)) {
                const QSignalBlocker block(m_tabs);
                m_tabs->setCurrentIndex(m_level);
            }
        });
    }

    SetEditsOnlyWhileEditing(true);
    SetHasPrint(config.print);
    if (config.modifiable)
        DBGrid->setItemDelegate(new ModifiableRows(config.modifiable, DBGrid));
    for (TCVOraQuery* lookup : m_lookups)
        lookup->open();
    for (const LevelData& level : m_levels) {
        level.query->open();
        // a list with columns of its own shows the names its choices stand for, not their keys: the
        // look-up offers those keys only on request
        if (!level.config->columns.isEmpty())
            for (const ListField& f : level.config->fields)
                if (TField* key = f.kind == FieldKind::Combo && !level.gridColumns.contains(L(f.column)) ? level.query->findField(L(f.column)) : nullptr)
                    key->setVisible(false);
        connect(level.query, &TDataSet::afterOpen, this, [this] { retranslateUi(); });
    }
    connect(DBGrid, &controls::TCVwwDBGrid::TitleButtonClick, this, [this](const QString& field) { table::SortDataSetBy(Query(), field); });
    // the buildings' print, or their rooms' on the rooms' page
    if (config.print && m_levels.size() > 1 && qstrcmp(config.procedure, "TFormEdificiLoc") == 0)
        connect(btnStampa, &QToolButton::clicked, this, [this, session] {
            // the print form takes the wait frame down when shown; a print with nothing to show leaves none
            forms::ShowWaitFrame(StatusBar, forms::WaitPrinting);
            DBGrid->hide();
            TFormStampaEdifici::ShowForm(m_level == 1, Caption(), UserName(), session, StoredProc());
            forms::HideWaitFrame();
            DBGrid->show();
        });
    if (config.print && qstrcmp(config.procedure, "TFormLocalizzazioni") == 0)
        connect(btnStampa, &QToolButton::clicked, this, [this, session] { TFormStampaLocalizzazioni::ShowForm(Caption(), UserName(), session, StoredProc()); });
    m_level = -1;
    SetLevel(0);
    showMaster();
    retranslateUi();
}

void TFormTabInv::buildLevel(LevelData& level, TCVOraSession* session, QWidget* parent)
{
    const ListConfig& config = *level.config;
    auto* group = new QGroupBox(parent);
    level.group = group;
    m_labels << qMakePair(static_cast<QWidget*>(group), config.group);
    auto* grid = new QGridLayout(group);
    int row = 0;
    if (config.master) {
        // the row above, read only
        auto* label = new QLabel(group);
        m_labels << qMakePair(static_cast<QWidget*>(label), config.masterCaption);
        m_masterCode = new QLineEdit(group);
        m_masterCode->setObjectName(QStringLiteral("MasterCode"));
        m_masterDescription = new QLineEdit(group);
        m_masterDescription->setObjectName(QStringLiteral("MasterDescription"));
        for (QLineEdit* e : { m_masterCode, m_masterDescription }) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }
        m_masterCode->setMaximumWidth(fontMetrics().averageCharWidth() * 12);
        auto* line = new QHBoxLayout;
        line->addWidget(m_masterCode);
        line->addWidget(m_masterDescription, 1);
        grid->addWidget(label, row, 0);
        grid->addLayout(line, row++, 1);
    }

    // the query: the key as ID, the fields (language columns joined), the stamp
    QStringList columns { config.id ? L("%1 AS ID").arg(L(config.id)) : L("t.%1 AS ID").arg(L(config.key)) };
    QStringList languages;
    if (!config.typedKey)
        columns << L("t.") + L(config.key);
    if (config.master)
        columns << L("t.") + L(config.master);
    QStringList names; // of the columns read
    for (const ListField& f : config.fields) {
        const QString alias = f.from ? L(f.from) : L("t");
        columns << (f.multiLanguage ? sql::Joined(alias, L(f.column)) : alias + L(".") + L(f.column));
        names << L(f.column);
        if (f.multiLanguage)
            languages << L(f.column);
    }
    if (config.modifiable)
        columns << L("t.") + L(config.modifiable);
    for (const auto& [column, title] : config.columns) {
        const GridColumn c = ParseColumn(column);
        if (!names.contains(c.name) && c.name != L(config.key) && !(config.master && c.name == L(config.master))) {
            columns << (c.plain ? c.alias + L(".") + c.name : sql::Joined(c.alias, c.name));
            names << c.name;
            if (!c.plain)
                languages << c.name;
        }
    }
    QStringList order;
    for (const QString& o : L(config.order).split(L(", ")))
        order << (o.contains(QLatin1Char('.')) ? o : L("t.") + o);
    TDataSource* source = nullptr;
    level.query = sql::Make(this, session, config.entity,
        L("SELECT %1, t.CODSES, t.TMSLOCK FROM %2 t%3").arg(columns.join(L(", ")), L(config.table), L(config.joins)) + sql::Separator() +
            L(" ORDER BY ") + order.join(L(", ")),
        &source, languages);
    level.source = source;

    QList<Dependent> dependents;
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
            if (f.checked) {
                // a code typed finds its row; a new one must not be among the level's rows
                e->SetLookupSource(source);
                e->SetLookupField(L(f.column));
                e->EnabledValidation = true;
                e->SetValidateOnChange(true);
            }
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
            const QStringList parts = L(f.lookup).split(QLatin1Char(' '));
            const GridColumn shown = ParseColumn(parts[2].toUtf8().constData());
            TDataSource* lookupSource = nullptr;
            auto* lookup = sql::Make(this, session, f.column,
                L("SELECT t.%1 AS ID, t.%1, %2 FROM %3 t%4")
                        .arg(parts[1], shown.plain ? shown.alias + L(".") + shown.name : sql::Joined(shown.alias, shown.name), parts[0], L(f.lookupJoins)) +
                    sql::Separator() + (*f.where ? L(" WHERE ") + L(f.where) : QString()) + L(" ORDER BY 3"),
                &lookupSource, shown.plain ? QStringList() : QStringList { shown.name }, "ID");
            m_lookups << lookup;
            if (f.onDemand) {
                lookup->setFilterSql(L("t.%1 = :%1").arg(parts[1]));
                lookup->setMasterSource(source);
                m_onDemand << lookup;
            }
            auto* c = new controls::TCVDBLookupCombo(group);
            c->SetLookupTable(lookupSource);
            c->SetLookupField(parts[1]);
            c->SetSelected({ shown.name + L("\t40\t") });
            if (f.parent)
                dependents << Dependent { c, lookup, L(f.parent) };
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
    // a list that follows another field's choice: read again, and emptied, when that choice changes
    for (const Dependent& d : dependents)
        if (auto* parentCombo = qobject_cast<controls::TCVDBLookupCombo*>(FieldControl(d.parent)))
            connect(parentCombo, &controls::TCVDBLookupCombo::OnChange, this, [d, parentCombo] {
                const QString chosen = parentCombo->LookupValue().trimmed();
                bool number = false;
                const qint64 key = chosen.toLongLong(&number);
                d.lookup->close();
                d.lookup->paramByName(d.parent).setValue(chosen.isEmpty() ? QVariant() : number ? QVariant(key) : QVariant(chosen));
                d.lookup->open();
                d.combo->SetLookupValue(QString());
            });

    QList<QPair<const char*, const char*>> titles = config.columns;
    if (titles.isEmpty()) {
        if (!config.typedKey)
            titles << qMakePair(config.key, QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Codice"));
        for (const ListField& f : config.fields)
            if (f.kind != FieldKind::Combo && f.kind != FieldKind::Memo)
                titles << qMakePair(f.column, f.caption);
    }
    for (const auto& [column, title] : titles)
        level.gridColumns << ParseColumn(column).name;
    level.titles = titles;
}

bool TFormTabInv::SetLevel(int level)
{
    if (level < 0 || level >= m_levels.size())
        return false;
    if (level != m_level) {
        if (m_level >= 0 && Mode() != table::ModeRicerca)
            return false;
        QList<table::TTableField> shown = ReplaceFields(m_levels.at(level).fields);
        if (m_level >= 0)
            m_levels[m_level].fields = shown;
        m_level = level;
    }
    const ListConfig& config = *m_levels.at(level).config;
    SetEntity(L(config.package), L(config.entity));
    QStringList keys;
    for (const QString& k : L(config.keys ? config.keys : config.key).split(QLatin1Char(',')))
        keys << k.trimmed();
    SetKeyColumns(keys);
    SetMainDataSet(m_levels.at(level).query);
    DBGrid->SetColumns(m_levels.at(level).gridColumns);
    for (int i = 0; i < m_levels.size(); ++i)
        m_levels.at(i).group->setVisible(i == level);
    if (m_tabs) {
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(level);
    }
    LoadRecord();
    UpdateControls();
    retranslateUi();
    return true;
}

QString TFormTabInv::masterValue(const char* column) const
{
    TCVOraQuery* master = m_levels.at(0).query;
    const TField* f = master->active() && !master->isEmpty() ? master->findField(L(column)) : nullptr;
    return f ? f->asString() : QString();
}

void TFormTabInv::showMaster()
{
    if (!m_masterCode || m_levels.size() < 2)
        return;
    const ListConfig& master = *m_levels.at(0).config;
    m_masterCode->setText(masterValue(m_levels.at(1).config->master));
    // the description of the row above, in the language shown
    QString description;
    for (const ListField& f : master.fields)
        if (f.multiLanguage)
            description = m_levels.at(0).query->languageDisplayText(masterValue(f.column));
    m_masterDescription->setText(description);
}

QStringList TFormTabInv::InsArgs() const
{
    QStringList args = table::TFormTable::InsArgs();
    // a row of the level below joins the row current above
    if (const char* master = m_levels.at(m_level).config->master)
        args.prepend(masterValue(master));
    return args;
}

QStringList TFormTabInv::UpdArgs() const
{
    QStringList args = table::TFormTable::UpdArgs();
    const ListConfig& config = *m_levels.at(m_level).config;
    if (config.master && !(config.keys && L(config.keys).contains(L(config.master))))
        args.insert(int((LockedKey().isEmpty() ? KeyValues() : LockedKey()).size()), masterValue(config.master));
    return args;
}

void TFormTabInv::AfterInsert(const QStringList& args)
{
    const ListConfig& config = *m_levels.at(m_level).config;
    // a room's number is its key within the building the level lists
    if (config.keys && !args.isEmpty() && args.last() != QLatin1String("?"))
        Query()->locate(L(config.key), args.last().toLongLong());
    else
        table::TFormTable::AfterInsert(args);
}

void TFormTabInv::LockRefused()
{
    // the forms of two levels say it after the lock's own diagnostic
    if (m_levels.size() > 1)
        ShowMsgDlg(Caption(), tr("Nessun dato trovato"), IconInfo, corvan::BtnOk);
}

void TFormTabInv::ClearEdits()
{
    table::TFormTable::ClearEdits();
    // a new row starts with the first choice of each group
    for (const table::TTableField& f : Fields())
        if (auto* r = qobject_cast<controls::TCVRadioGroup*>(f.control.data()))
            r->SetItemIndex(0);
}

bool TFormTabInv::Cancella() { return IsModificabile() && table::TFormTable::Cancella(); }

bool TFormTabInv::IsModificabile() const
{
    const char* flag = m_level < 0 ? nullptr : m_levels.at(m_level).config->modifiable;
    TCVOraQuery* q = flag ? Query() : nullptr;
    const TField* f = q && q->active() && !q->isEmpty() ? q->findField(L(flag)) : nullptr;
    return !flag || (f && f->asString() == QLatin1String("S"));
}

void TFormTabInv::UpdateControls()
{
    // a row written chooses from the whole list
    if (Mode() != table::ModeRicerca)
        for (TCVOraQuery* lookup : std::exchange(m_onDemand, {})) {
            lookup->close();
            lookup->setMasterSource(nullptr);
            lookup->setFilterSql(QString());
            lookup->open();
        }
    table::TFormTable::UpdateControls();
    // a fixed row keeps its description and stays (a new one is written whole)
    if (Mode() == table::ModeModifica && !m_levels.isEmpty() && m_levels.at(m_level).config->modifiable && !IsModificabile()) {
        if (QWidget* description = FieldControl(L(m_levels.at(m_level).config->fields.first().column)))
            description->setEnabled(false);
        BtnCancella->setEnabled(false);
        const QString item = QCoreApplication::translate("corvan::table::TFormTable", "&Cancella");
        for (QAction* a : findChildren<QAction*>())
            if (a->text() == item)
                a->setEnabled(false);
    }
    // while a row is written only its level's tab stays
    if (m_tabs)
        for (int i = 0; i < m_tabs->count(); ++i)
            m_tabs->setTabVisible(i, Mode() == table::ModeRicerca || i == m_level);
}

TFormTabInv::~TFormTabInv()
{
    // the grid and the combos go before their data sets, the level below before the one above
    SetMainDataSet(nullptr);
    if (m_levels.size() > 1)
        m_levels.at(1).query->setMasterSource(nullptr);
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
    for (int i = 0; i < m_levels.size(); ++i)
        if (i != m_level)
            for (const table::TTableField& f : m_levels.at(i).fields)
                if (f.column == column)
                    return f.control;
    return nullptr;
}

QString TFormTabInv::CloseQuestion() const { return tr(" Annullare l'operazione in corso ?"); }

void TFormTabInv::retranslateUi()
{
    table::TFormTable::retranslateUi();
    auto tr = [](const char* text) { return QCoreApplication::translate("corvan::inventory::TFormTabInv", text); };
    for (const auto& [widget, caption] : m_labels) {
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(tr(caption));
        else if (auto* box = qobject_cast<QGroupBox*>(widget))
            box->setTitle(tr(caption));
    }
    for (int i = 0; m_tabs && i < m_levels.size(); ++i)
        m_tabs->setTabText(i, tr(m_levels.at(i).config->tab));
    for (const LevelData& level : m_levels) {
        // the titles of the grid and of the find form, already in the language of the captions
        QList<QPair<const char*, const char*>> titles;
        for (const ListField& f : level.config->fields)
            titles << qMakePair(f.column, f.caption);
        titles << level.titles;
        if (level.config->modifiable)
            titles << qMakePair(level.config->modifiable, QT_TRANSLATE_NOOP("corvan::inventory::TFormTabInv", "Modificabile"));
        for (const auto& [column, title] : titles)
            if (TField* f = level.query ? level.query->findField(ParseColumn(column).name) : nullptr)
                f->setDisplayLabel(tr(title).trimmed());
        for (const ListField& f : level.config->fields)
            if (f.kind == FieldKind::Radio)
                if (auto* r = qobject_cast<controls::TCVRadioGroup*>(FieldControl(L(f.column)))) {
                    QStringList captions;
                    for (const QString& item : f.items)
                        captions << tr(item.section(QLatin1Char('='), 0, 0).toUtf8().constData());
                    const int index = r->ItemIndex();
                    r->SetItems(captions);
                    r->SetItemIndex(index);
                }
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
    RegisterExpTracInvForm();
}

} // namespace corvan::inventory
