/*
 * Builds and runs the form that edits a cadastre register, urban or land, with one class serving
 * both kinds. The constructor does nearly all the work: it makes the register query and the
 * look-ups, lays out the edits, ties them to columns, opens the data and loads the first record.
 * The kind chosen there decides the key, the table, the classification combo and the income
 * fields, and later methods must choose by that same kind. Where the land book option is on, a
 * second query and a small grid show the current record's land-book row. The static entry point
 * shows the form modally or hands it to an installed driver, and the dispatcher reaches it by a
 * registered command name.
 */
#include "inventory/real_estate/FrmCatasto.h"
#include "inventory/assets/FormUsings.h"
#include "inventory/real_estate/FrmStampaCatasto.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/DataSet.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/DialogHelpers.h"
#include "inventory/assets/CardFields.h"
#include "inventory/common/InventorySql.h"
#include "inventory/common/RecordTexts.h"
#include "inventory/real_estate/FrmAttiPr.h"
#include "movements/DMGestGenerale.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

namespace corvan::inventory {

namespace {

// Empty unless SetDriver has put one in. ShowForm reads it to choose between a driven run and a
// modal one.
TFormCatasto::Driver g_driver;

TCVOraSession* Session() { return sql::MainSession(); }

// The body keeps a land book when its option FLTAVOLARE says "S".
bool LandBook()
{
    return sql::OptionOn(Session(), "FLTAVOLARE");
}

} // namespace

TFormCatasto::Driver TFormCatasto::SetDriver(Driver driver)
{
    // Hands back the driver that was installed before, so a caller can put it back with a second
    // call. Passing an empty driver restores the modal behaviour of ShowForm.
    return std::exchange(g_driver, std::move(driver));
}

// Only 2 selects the land register; any other number becomes 1, the urban one, so 0 or 3 both open
// the urban form. From here on m_kind is 1 or 2, which lets the rest of the class test for one
// value and treat the other as its opposite.
TFormCatasto::TFormCatasto(int kind, QWidget* parent) : TFormTable(parent), m_kind(kind == 2 ? 2 : 1)
{
    setObjectName(L("FormCatasto"));
    // Without an instance of the data module no stored procedure is set here. The print handler
    // below passes StoredProc() on to the print forms.
    if (movements::TDMGestGenerale* dm = movements::TDMGestGenerale::instance())
        SetStoredProc(dm->Proc());
    const bool urban = m_kind == 1;
    TDataSource* source = nullptr;
    // The key name is used in the register's select, in the land-book query and its parameter, and
    // as the form's key column, so these must keep agreeing.
    const QString key = urban ? L("IDCATASTOURBANO") : L("IDCATASTOTERRENI");
    // Columns that only one kind has: the urban table has a category and one income, the land
    // table a quality and two incomes. They replace %2 in the first piece of the select below.
    // Since arg binds tighter than +, it touches only its own literal, and so %1 is the key in the
    // first piece but the table name in the FROM piece.
    const QString own = urban ? L("r.IDCATCATEGORIA, r.IMPRENDITA") : L("r.IDCATQUALTERRENI, r.IMPREDDITOAGR, r.IMPREDDITODOM");
    // a subselect, so that a search names each column once (the record's, not its municipality's)
    m_register = sql::Make(this, Session(), urban ? "PICatastoUrbano" : "PICatastoTerreni",
        L("SELECT * FROM (SELECT r.%1 AS ID, r.%1, r.IDRCITTA, r.IDCATQUARTIERE, r.IDZONACENSUARIA, r.PARTITA, r.FOGLIO, r.PARTICELLA, r.SUBPARTICELLA, r.CLASSE, "
          "r.UNITACONSIST, r.MISURACONSIST, %2, r.PARTITATAV, r.SEZIONETAV, r.FOGLIOTAV, r.PARTICEDIF, r.PARTICFOND, r.SUBALTERNO, "
          "r.IDCATCOLTURATAV, r.PORZMATER, ")
                .arg(key, own) +
            sql::Joined(L("r"), L("NOTE")) + L(", ") + sql::Joined(L("c"), L("DESCITTA")) + L(", ") + sql::Joined(L("q"), L("DESCATQUARTIERE")) +
            L(", r.CODSES, r.TMSLOCK FROM %1 r").arg(urban ? L("PICATASTOURBANO") : L("PICATASTOTERRENI")) +
            L(" LEFT JOIN CPCITTA c ON c.IDRCITTA = r.IDRCITTA LEFT JOIN PICATQUARTIERI q ON q.IDCATQUARTIERE = r.IDCATQUARTIERE") + sql::Separator() +
            L(") x ORDER BY DESCITTA, DESCATQUARTIERE, PARTITA, FOGLIO, PARTICELLA"),
        &source, { L("NOTE"), L("DESCITTA"), L("DESCATQUARTIERE") }, key.toUtf8().constData());
    // One list serves both kinds, so it also names amounts that the current select does not have.
    // For the urban register only IMPRENDITA is among its columns.
    for (const char* a : { "IMPRENDITA", "IMPREDDITOAGR", "IMPREDDITODOM" })
        m_register->setColumnType(L(a), FieldType::Amount);
    // Makes one look-up query, notes it in m_lookUps and opens it at once, so its rows are there
    // before LoadRecord runs at the end. The returned source feeds a combo. Extra columns in
    // "more" are pasted into the select, so they need a leading comma and the alias t, as in ",
    // t.CODZONACENSUARIA".
    const auto lookUp = [&](const char* name, const char* table, const char* k, const char* description, const char* more = "") {
        TDataSource* s = nullptr;
        TCVOraQuery* q = sql::LookUp(this, Session(), name, table, k, description, &s, more);
        m_lookUps << q;
        q->open();
        return s;
    };
    // Municipalities need their own select, because the province code comes from a joined table.
    // The left join keeps a municipality that has no matching province.
    TDataSource* cities = nullptr;
    {
        TCVOraQuery* q = sql::Make(this, Session(), "CPCitta", L("SELECT c.IDRCITTA AS ID, c.IDRCITTA, c.CODCAP, ") + sql::Joined(L("c"), L("DESCITTA")) +
                L(", p.DESSIGLAPROV FROM CPCITTA c LEFT JOIN CPPROVINCIA p ON p.IDRPROVINCIA = c.IDRPROVINCIA") + sql::Separator() +
                L(" ORDER BY c.DESCITTA"),
            &cities, { L("DESCITTA") }, "IDRCITTA");
        m_lookUps << q;
        q->open();
    }

    auto* top = new QVBoxLayout(EditPanel);
    // Decides both the extra query with its grid here and the BUTTON column further down. The
    // click handler counts on the two going together.
    const bool landBook = LandBook();
    if (landBook) {
        // the record's land-book row, shown under the register when its first column is clicked
        m_register->addCalcField(L("BUTTON"), FieldType::Text, 1);
        // Puts the same "+" in each row. The field has no column in the database and only gives
        // the user something to click.
        m_register->setOnCalcFields([](TDataSet& d) { d.fieldByName(L("BUTTON"))->setAsString(L("+")); });
        TDataSource* rows = nullptr;
        // Reads the register's own table a second time, for the land-book columns and the
        // description of the cultivation. The %1 in the WHERE becomes the key, for example
        // r.IDCATASTOURBANO = :IDCATASTOURBANO, so the parameter bears the name of the master's
        // key column.
        PICatTavolare = sql::Make(this, Session(), "PICatTavolare",
            L("SELECT r.%1 AS ID, r.%1, r.PARTITATAV, r.SEZIONETAV, r.FOGLIOTAV, r.SUBALTERNO, r.PORZMATER, r.PARTICEDIF, r.PARTICFOND, "
              "r.IDCATCOLTURATAV, ")
                    .arg(key) +
                sql::Joined(L("t"), L("DESCATCOLTURATAV")) + L(" FROM %1 r LEFT JOIN PICATCOLTURETAV t ON t.IDCATCOLTURATAV = r.IDCATCOLTURATAV").arg(
                    urban ? L("PICATASTOURBANO") : L("PICATASTOTERRENI")) +
                sql::Separator() + L(" WHERE r.%1 = :%1").arg(key),
            &rows, { L("DESCATCOLTURATAV") }, key.toUtf8().constData());
        // Ties this query to the register's source, so it must be given the source that was filled
        // when m_register was made.
        PICatTavolare->setMasterSource(source);
        DBGridTavolare = table::Named(new controls::TCVwwDBGrid(EditPanel), "DBGridTavolare");
        // For display only: the land-book values are changed through the edits in the group box
        // below, not in these cells.
        DBGridTavolare->setEditTriggers(QAbstractItemView::NoEditTriggers);
        DBGridTavolare->SetColumns({ L("PARTITATAV"), L("SEZIONETAV"), L("FOGLIOTAV"), L("SUBALTERNO"), L("PORZMATER"), L("PARTICEDIF"),
            L("PARTICFOND"), L("DESCATCOLTURATAV") });
        DBGridTavolare->SetColumnTitles({ { "PARTITATAV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Partita") },
            { "SEZIONETAV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Sezione") }, { "FOGLIOTAV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Foglio") },
            { "SUBALTERNO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Subalterno") },
            { "PORZMATER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Porz.Mater.") },
            { "PARTICEDIF", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Partic.Edif.") },
            { "PARTICFOND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Partic.Fond.") },
            { "DESCATCOLTURATAV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Colt.Cat.Tav.") } });
        DBGridTavolare->setMaximumHeight(90);
        DBGridTavolare->hide();
        DBGridTavolare->SetDataSource(rows);
        top->addWidget(DBGridTavolare);
        connect(DBGrid, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
            // Column 0 is BUTTON, which is put in front of the others whenever this grid exists. A
            // click there shows the hidden grid and a second click hides it again. isHidden looks
            // at the grid's own flag, so the toggle does not depend on whether the surrounding
            // panel is visible.
            if (index.column() == 0)
                EspandiTavolare(DBGridTavolare->isHidden());
        });
    }
    auto* box = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Dati del catasto "), tr);
    top->addWidget(box);
    auto* grid = new QGridLayout(box);
    // Position of the next caption and control, shared by reference with the add helper and set
    // back to zero for the second group box.
    int row = 0, column = 0;
    // Places caption and control side by side, three pairs to a row. The third control has its
    // caption in grid column 4 and itself in column 5; then column returns to 0 and the fourth
    // starts row 1. The order of the calls is therefore the order on screen.
    const auto add = [&](const char* caption, QWidget* control) {
        grid->addWidget(TrCaption(new QLabel(box), caption, tr), row, column * 2);
        grid->addWidget(control, row, column * 2 + 1);
        if (++column == 3) {
            column = 0;
            ++row;
        }
    };
    // The size limits the length of the text for both sorts of edit; the digits flag picks the
    // control that DigitsEdit makes instead of a plain one.
    const auto edit = [&](const char* name, int size, bool digits = false) {
        auto* e = digits ? DigitsEdit(box, name, size) : Named(new controls::TCVEdit(box), name);
        e->setMaxLength(size);
        return e;
    };
    // Each column entry is a field name, a size and a title, separated by tabs.
    CBCitta = Combo(box, "CBCitta", cities, "IDRCITTA", { L("DESCITTA\t30\tComune"), L("CODCAP\t6\tCAP") });
    CBCitta->SetMandatory(true);
    {
        // the municipality with its postcode and province beside it
        LblCap = Named(new QLabel(box), "LblCap");
        LblProv = Named(new QLabel(box), "LblProv");
        add(QT_TR_NOOP("Comune"), SideBySide(box, { { CBCitta, 1 }, { LblCap, 0 }, { LblProv, 0 } }));
        // Refreshes the postcode and province labels when the municipality changes. The source is
        // captured by value because the local pointer is gone by the time the signal fires.
        connect(CBCitta, &controls::TCVDBLookupCombo::OnChange, this, [this, cities] {
            ImpostaDatiCitta(
                cities->dataSet(), LblCap, nullptr, LblProv, CBCitta->LookupValue().trimmed(), false);
        });
    }
    CBCatQuartiere = Combo(box, "CBCatQuartiere", lookUp("PICatQuartieri", "PICATQUARTIERI", "IDCATQUARTIERE", "DESCATQUARTIERE"), "IDCATQUARTIERE",
        { L("DESCATQUARTIERE\t30\tDescrizione") });
    add(QT_TR_NOOP("Comune Cat."), CBCatQuartiere);
    CBZonaCens = Combo(box, "CBZonaCens", lookUp("PIZoneCensuarie", "PIZONECENSUARIE", "IDZONACENSUARIA", "DESZONACENSUARIA", ", t.CODZONACENSUARIA"),
        "IDZONACENSUARIA", { L("CODZONACENSUARIA\t9\tCodice"), L("DESZONACENSUARIA\t30\tDescrizione") });
    add(QT_TR_NOOP("Zona Cens."), CBZonaCens);
    // plain codes: the edit, its name and length, digits only, and its caption
    struct Code {
        // A reference to the form's own pointer member, so that creating the control through the
        // list also sets the member.
        controls::TCVEdit*& edit;
        const char* name;
        int size;
        bool digits;
        const char* caption;
    };
    // Creates and places the edits in list order. The entries are const, yet c.edit can still be
    // assigned, because const does not reach through a reference member. It works on whatever box
    // and grid are current when called.
    const auto codes = [&](std::initializer_list<Code> list) {
        for (const Code& c : list) {
            c.edit = edit(c.name, c.size, c.digits);
            add(c.caption, c.edit);
        }
    };
    codes({
        { EdtPartita, "EdtPartita", 9, true, QT_TR_NOOP("Partita") },
        { EdtFoglio, "EdtFoglio", 9, false, QT_TR_NOOP("Foglio") },
        { EdtParticella, "EdtParticella", 9, false, QT_TR_NOOP("Particella") },
        { EdtSubParticella, "EdtSubParticella", 9, false, QT_TR_NOOP("SubParticella") },
        { EdtClasse, "EdtClasse", 4, false, QT_TR_NOOP("Classe") },
        { EdtMisura, "EdtMisura", 9, true, QT_TR_NOOP("Misura") },
    });
    RGUnita = Named(new controls::TCVRadioGroup(box), "RGUnita");
    // Stored codes, matched by position with the texts that retranslateUi sets: Q is square
    // metres, C cubic metres and V rooms. Changing the order in one place means changing it in the
    // other.
    RGUnita->Values = { L("Q"), L("C"), L("V") };
    add(QT_TR_NOOP("U.tà di misura"), RGUnita);
    // Only one of CBCategoria and CBQualita is created, so later code has to choose by kind or
    // test the pointer. EdtRendita exists in both kinds but holds a different column: IMPRENDITA
    // for urban records, IMPREDDITOAGR for land.
    if (urban) {
        CBCategoria = Combo(box, "CBCategoria", lookUp("PICatCategoria", "PICATCATEGORIE", "IDCATCATEGORIA", "DESCATCATEGORIA", ", t.CODCATGRUPPO, t.NUMCATCATEGORIA"),
            "IDCATCATEGORIA", { L("CODCATGRUPPO\t5\tGruppo"), L("NUMCATCATEGORIA\t5\tNum."), L("DESCATCATEGORIA\t30\tDescr.") });
        CBCategoria->SetMandatory(true);
        add(QT_TR_NOOP("Categoria"), CBCategoria);
        EdtRendita = Named(new controls::TCVCurrencyEdit(box), "EdtRendita");
        add(QT_TR_NOOP("Rendita"), EdtRendita);
    } else {
        CBQualita = Combo(box, "CBQualita", lookUp("PICatQualTerreni", "PICATQUALTERRENI", "IDCATQUALTERRENI", "DESCATQUALTERRENI"), "IDCATQUALTERRENI",
            { L("DESCATQUALTERRENI\t30\tDescrizione") });
        CBQualita->SetMandatory(true);
        add(QT_TR_NOOP("Qualità Terreno"), CBQualita);
        EdtRendita = Named(new controls::TCVCurrencyEdit(box), "EdtRendita");
        add(QT_TR_NOOP("Reddito Agrario"), EdtRendita);
        EdtRedditoDom = Named(new controls::TCVCurrencyEdit(box), "EdtRedditoDom");
        add(QT_TR_NOOP("Reddito Dominicale"), EdtRedditoDom);
    }
    MNote = Named(new controls::TCVMemo(box), "MNote");
    MNote->SetMultiLanguage(true);
    MNote->setMaximumHeight(50);
    add(QT_TR_NOOP("Note"), MNote);

    auto* land = TrCaption(Named(new QGroupBox(EditPanel), "GBTavolare"), QT_TR_NOOP(" Dati del Tavolare "), tr);
    top->addWidget(land);
    // its values still travel, empty, in the save without a land book
    land->setVisible(LandBook());
    // The helpers above captured grid, box, row and column by reference. Pointing these at the
    // second group box and starting from zero makes the same helpers fill it.
    grid = new QGridLayout(land);
    row = 0;
    column = 0;
    box = land;
    codes({
        { EdtPartitaTav, "EdtPartitaTav", 8, false, QT_TR_NOOP("Partita") },
        { EdtSezioneTav, "EdtSezioneTav", 3, false, QT_TR_NOOP("Sezione") },
        { EdtFoglioTav, "EdtFoglioTav", 4, false, QT_TR_NOOP("Foglio") },
        { EdtParticEdif, "EdtParticEdif", 10, false, QT_TR_NOOP("Particella Edif.") },
        { EdtParticFond, "EdtParticFond", 10, false, QT_TR_NOOP("Particella Fond.") },
        { EdtSubalterno, "EdtSubalterno", 9, false, QT_TR_NOOP("Subalterno") },
        { EdtPorzMater, "EdtPorzMater", 9, true, QT_TR_NOOP("Porz. Mater.") },
    });
    CBColtura = Combo(land, "CBColtura", lookUp("PICatColtureTav", "PICATCOLTURETAV", "IDCATCOLTURATAV", "DESCATCOLTURATAV", ", t.CODCATCOLTURATAV"),
        "IDCATCOLTURATAV", { L("CODCATCOLTURATAV\t10\tCodice"), L("DESCATCOLTURATAV\t30\tDescrizione") });
    add(QT_TR_NOOP("Colt. Cat. Tav."), CBColtura);

    SetEntity(L("PkInventTabBase"), urban ? L("PICatastoUrbano") : L("PICatastoTerreni"));
    SetMainDataSet(m_register);
    SetKeyColumns({ key });
    SetEditsOnlyWhileEditing(true);
    // the register's print, on the look-ups this form keeps open
    SetHasPrint(true);
    // The combo that this kind lacks passes a null look-up. The locals cities and urban are
    // captured by value, since the click comes long after the constructor has ended.
    connect(btnStampa, &QToolButton::clicked, this, [this, cities, urban] {
        const CadastreLookUps lookUps { cities, CBCatQuartiere->LookupTable(), CBZonaCens->LookupTable(), CBCategoria ? CBCategoria->LookupTable() : nullptr,
            CBQualita ? CBQualita->LookupTable() : nullptr };
        if (urban)
            TFormStampaCatastoUrbano::ShowForm(tr("Stampa Catasto Urbano"), UserName(), lookUps, Session(), StoredProc());
        else
            TFormStampaCatastoTerreni::ShowForm(tr("Stampa Catasto Terreni"), UserName(), lookUps, Session(), StoredProc());
    });
    // the record's values in the order of the cadastre functions
    const auto fields = [this](std::initializer_list<std::pair<QWidget*, const char*>> list) {
        for (const auto& [control, column] : list)
            AddField(control, L(column));
    };
    // The order of these calls matters and is not the order on screen: the unit, for instance,
    // goes before the measure here but after it in the layout. Up to SUBPARTICELLA there are seven
    // fields, the same for both kinds.
    fields({ { CBCitta, "IDRCITTA" }, { CBCatQuartiere, "IDCATQUARTIERE" }, { CBZonaCens, "IDZONACENSUARIA" }, { EdtPartita, "PARTITA" },
        { EdtFoglio, "FOGLIO" }, { EdtParticella, "PARTICELLA" }, { EdtSubParticella, "SUBPARTICELLA" } });
    // Eighth in the order for both kinds, with the combo and its column chosen together.
    AddField(urban ? CBCategoria : CBQualita, urban ? L("IDCATCATEGORIA") : L("IDCATQUALTERRENI"));
    fields({ { EdtClasse, "CLASSE" }, { RGUnita, "UNITACONSIST" }, { EdtMisura, "MISURACONSIST" } });
    AddField(EdtRendita, urban ? L("IMPRENDITA") : L("IMPREDDITOAGR"));
    // The land register has one more field at this point. PARTITATAV is thus the 13th field of an
    // urban record and the 14th of a land one, and the two kinds end with 21 and 22 fields.
    if (!urban)
        AddField(EdtRedditoDom, L("IMPREDDITODOM"));
    fields({ { EdtPartitaTav, "PARTITATAV" }, { EdtSezioneTav, "SEZIONETAV" }, { EdtFoglioTav, "FOGLIOTAV" }, { EdtParticEdif, "PARTICEDIF" },
        { EdtParticFond, "PARTICFOND" }, { EdtSubalterno, "SUBALTERNO" }, { CBColtura, "IDCATCOLTURATAV" }, { EdtPorzMater, "PORZMATER" },
        { MNote, "NOTE" } });
    // The kinds differ only at the end, with one income column for urban and two for land.
    QStringList columns = urban ? QStringList { L("DESCITTA"), L("DESCATQUARTIERE"), L("PARTITA"), L("FOGLIO"), L("PARTICELLA"), L("SUBPARTICELLA"),
                                      L("CLASSE"), L("IMPRENDITA") }
                                : QStringList { L("DESCITTA"), L("DESCATQUARTIERE"), L("PARTITA"), L("FOGLIO"), L("PARTICELLA"), L("SUBPARTICELLA"),
                                      L("CLASSE"), L("IMPREDDITOAGR"), L("IMPREDDITODOM") };
    // the land book's expand column comes first, and only with a land book
    if (landBook)
        columns.prepend(L("BUTTON"));
    DBGrid->SetColumns(columns);
    // One list of titles for both kinds; it also covers columns that the current grid does not
    // show.
    DBGrid->SetColumnTitles({ { "BUTTON", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cat.Tav.") }, { "DESCITTA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Com.") },
        { "DESCATQUARTIERE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Comune Cat.") }, { "PARTITA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Partita") },
        { "FOGLIO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Foglio") }, { "PARTICELLA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Part.lla") },
        { "SUBPARTICELLA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "SubPart.lla") }, { "CLASSE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Classe") },
        { "IMPRENDITA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Rend.") }, { "IMPREDDITOAGR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Red.Agr.") },
        { "IMPREDDITODOM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Red.Dom.") } });
    // Opened only after the column types, the calculated field and the grid columns have been set.
    m_register->open();
    // Exists only with a land book. It is opened after the register, its master, which supplies
    // the key for its parameter.
    if (PICatTavolare)
        PICatTavolare->open();
    // the find form names every column as the grid does
    static const std::pair<const char*, const char*> titles[] = { { "IDCATASTOURBANO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Codice") },
        { "IDCATASTOTERRENI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Codice") }, { "IDRCITTA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Comune") },
        { "IDCATQUARTIERE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod. Comune Cat.") },
        { "IDZONACENSUARIA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Zona Cens.") }, { "PARTITA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Partita") },
        { "FOGLIO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Foglio") }, { "PARTICELLA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Part.lla") },
        { "SUBPARTICELLA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "SubPart.lla") }, { "CLASSE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Classe") },
        { "UNITACONSIST", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "U.tà di misura") }, { "MISURACONSIST", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Misura") },
        { "IDCATCATEGORIA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Categoria") },
        { "IDCATQUALTERRENI", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Qualità Terreno") }, { "IMPRENDITA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Rend.") },
        { "IMPREDDITOAGR", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Red.Agr.") }, { "IMPREDDITODOM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Red.Dom.") },
        { "PARTITATAV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Partita Tav.") }, { "SEZIONETAV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Sezione") },
        { "FOGLIOTAV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Foglio Tav.") }, { "PARTICEDIF", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Partic.Edif.") },
        { "PARTICFOND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Partic.Fond.") }, { "SUBALTERNO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Subalterno") },
        { "IDCATCOLTURATAV", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Colt.Cat.Tav.") }, { "PORZMATER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Porz.Mater.") },
        { "NOTE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Note") }, { "DESCITTA", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Com.") },
        { "DESCATQUARTIERE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Comune Cat.") } };
    // again whenever a search opens the register anew with its fields
    const auto label = [this] {
        // The list names the columns of both kinds, so findField finds nothing for those of the
        // other one and they are skipped. The macro only marks the titles for translation; the
        // lookup itself happens here, in the language in force at the time.
        for (const auto& [field, title] : titles)
            if (TField* f = m_register->findField(L(field)))
                f->setDisplayLabel(QCoreApplication::translate("corvan::ColumnTitles", title));
    };
    // The register is already open and its signal is connected only on the next line, so the first
    // labelling has to be called by hand.
    label();
    connect(m_register, &TDataSet::afterOpen, this, label);
    // Has to come before LoadRecord: it gives the unit radio group its items, and without them
    // there would be no choices to match the record's code.
    retranslateUi();
    LoadRecord();
    UpdateControls();
}

TFormCatasto::~TFormCatasto()
{
    // Detaches the register from the base form while both are still whole, before the base class
    // destructors run.
    SetMainDataSet(nullptr);
}

void TFormCatasto::EspandiTavolare(bool shown)
{
    // Without a land book the grid was not created and the call does nothing.
    if (DBGridTavolare)
        DBGridTavolare->setVisible(shown);
}

bool TFormCatasto::OwnChecks()
{
    // Takes the combo that the constructor created for this kind; the other one does not exist. A
    // value of blanks alone counts as missing.
    const bool classified = !(m_kind == 1 ? CBCategoria : CBQualita)->LookupValue().trimmed().isEmpty();
    // Both the classification and the unit of measure are required. One warning covers either
    // case, and false tells the caller that the record did not pass.
    if (!classified || RGUnita->GetValue().isEmpty()) {
        ShowMsgDlg(Caption(), tr("Attenzione.Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    return true;
}

void TFormCatasto::retranslateUi()
{
    TFormTable::retranslateUi();
    if (RGUnita) {
        // The chosen code is read before the items are replaced and set again afterwards, so a
        // change of language keeps the record's unit. The texts must stay in the order of
        // RGUnita->Values: with V stored, the third item, Vani, is chosen.
        const QString value = RGUnita->GetValue();
        RGUnita->SetItems({ tr("Metri Quadri"), tr("Metri Cubi"), tr("Vani") });
        RGUnita->SetValue(value);
    }
}

void TFormCatasto::ShowForm(const QString& caption, const QString& user, const QString& rights, int kind)
{
    // The form lives on the stack and ends with this call, so whoever drives it must not keep a
    // reference to it.
    TFormCatasto form(kind);
    form.Setup(caption, user, rights);
    // With a driver the form is shown without blocking, the driver works on it, and Esci is called
    // when the driver returns. Without one, exec holds the caller until the user closes the form.
    if (g_driver) {
        form.show();
        g_driver(form);
        form.Esci();
        return;
    }
    form.exec();
}

void RegisterCadastreForms()
{
    // The command is known to the dispatcher only after this function has run. The kind is the
    // first constant of the command; if it is absent the number is 0, which the constructor turns
    // into the urban register. The empty QVariant means there is no result to pass back.
    CommandDispatcher::instance().RegisterShowForm(L("TFormCatasto.ShowForm"), [](const ShowFormArgs& a) {
        TFormCatasto::ShowForm(a.caption, a.user, a.rights, a.constants.value(0).toInt());
        return QVariant();
    });
}

} // namespace corvan::inventory
