/*
 * Edits municipalities and foreign places, with one kind switch, INDESTERO, deciding which fields
 * apply. The constructor builds the panel, binds the controls to columns of the shared
 * municipality query and wires the signals; Open then opens the queries, attaches the lookup
 * tables and loads the first row. A change of kind passes through kindChanged to UpdateControls,
 * and the same kind steers OwnChecks and the argument lists for the stored calls. The nations
 * query is shared with other holders of the data module, so done and the destructor take this
 * form's filters off it.
 */
#include "creditors/FrmCitta.h"
#include "core/controls/Captions.h"

#include "creditors/CreditorsOptions.h"
#include "creditors/FrmDMServizi.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"

#include <QRadioButton>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace corvan::creditors {

namespace {
const QString kForeign = QStringLiteral("S");
const QString kItalian = QStringLiteral("N");
// Key of Italy in IDRNAZIONE. nationKey sends it for an Italian place, whose nation combo is
// emptied by kindChanged.
const QString kItaly = QStringLiteral("1");
}

TFormCitta::TFormCitta(QWidget* parent) : TFormPlaceTable(parent)
{
    setObjectName(QStringLiteral("FormCitta"));
    auto* group = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Gestione Comune"), tr);
    group->setObjectName(QStringLiteral("GrpComune"));
    EditGrid()->addWidget(group, 0, 0);
    auto* g = new QGridLayout(group);
    RgTipo = new controls::TCVRadioGroup(group);
    RgTipo->setObjectName(QStringLiteral("RgTipo"));
    RgTipo->SetItems({QString(), QString()});
    TrCaption(RgTipo->ItemButton(0), QT_TR_NOOP("Estero"), tr);
    TrCaption(RgTipo->ItemButton(1), QT_TR_NOOP("Italiano"), tr);
    // Paired with the items by position: button 0, "Estero", stores "S" and button 1, "Italiano",
    // stores "N". Reordering one list without the other would swap the kinds in the database.
    RgTipo->Values = {kForeign, kItalian};
    RgTipo->SetColumns(2);
    RgTipo->SetItemIndex(0);
    EdtCodIstat = PlaceEdit(group, "EdtCodIstat", 3, QStringLiteral("[0-9]{0,3}"));
    EdtBelfiore = PlaceEdit(group, "EdtBelfiore", 4, QStringLiteral("[A-Za-z0-9]{0,4}"));
    EdtCap = PlaceEdit(group, "EdtCap", 10);
    EdtCap->SetMandatory(true);
    EdtComune = PlaceEdit(group, "EdtComune", 200);
    EdtComune->SetMultiLanguage(true);
    EdtComune->SetMandatory(true);
    CmbProvincia = new controls::TCVDBLookupCombo(group);
    CmbProvincia->setObjectName(QStringLiteral("CmbProvincia"));
    CmbProvincia->SetLookupField(QStringLiteral("IDRPROVINCIA"));
    // Column name, width and title, separated by tabs.
    CmbProvincia->SetSelected({QStringLiteral("DESSIGLAPROV\t4\tPr.")});
    CmbNazione = new controls::TCVDBLookupCombo(group);
    CmbNazione->setObjectName(QStringLiteral("CmbNazione"));
    CmbNazione->SetLookupField(QStringLiteral("IDRNAZIONE"));
    CmbNazione->SetSelected({QStringLiteral("DESNAZIONE\t30\tNazione"), QStringLiteral("DESSIGLASTATO\t5\tSigla")});
    g->addWidget(RgTipo, 0, 0, 1, 4);
    g->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("Codice I.S.T.A.T."), tr), 1, 0);
    g->addWidget(EdtCodIstat, 1, 1);
    g->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("Cod. Belfiore"), tr), 1, 2);
    g->addWidget(EdtBelfiore, 1, 3);
    g->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("C.A.P."), tr), 2, 0);
    g->addWidget(EdtCap, 2, 1);
    g->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("Comune"), tr), 2, 2);
    g->addWidget(EdtComune, 2, 3);
    g->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("Provincia"), tr), 3, 0);
    g->addWidget(CmbProvincia, 3, 1);
    g->addWidget(TrCaption(new QLabel(group), QT_TR_NOOP("Nazione"), tr), 3, 2);
    g->addWidget(CmbNazione, 3, 3);

    SetEntity(kPlacesPackage, QStringLiteral("CPCitta"));
    SetMainDataSet(DM()->CFComuni);
    AddField(RgTipo, QStringLiteral("INDESTERO"), 0);
    AddField(EdtCap, QStringLiteral("CODCAP"), table::FieldSearch).direction = QStringLiteral("OUT");
    AddField(EdtComune, QStringLiteral("DESCITTA"), table::FieldSearch).direction = QStringLiteral("OUT");
    AddField(CmbNazione, QStringLiteral("IDRNAZIONE"), 0);
    AddField(EdtCodIstat, QStringLiteral("CODISTATCITTA"), table::FieldSearch).direction = QStringLiteral("OUT");
    AddField(EdtBelfiore, QStringLiteral("CODBELFIORE"), table::FieldSearch).direction = QStringLiteral("OUT");
    AddField(CmbProvincia, QStringLiteral("IDRPROVINCIA"), 0);
    // The grid's current row is copied to the edits only in search mode; in the other modes moving
    // the cursor would overwrite what the user is typing.
    connect(MainDataSource(), &TDataSource::scrolled, this, [this] {
        if (Mode() == table::ModeRicerca)
            LoadRecord();
    });
    connect(RgTipo, &controls::TCVRadioGroup::OnChange, this, [this] { kindChanged(); });
    connect(DBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // A header click gives only the position of the column, so this list must keep the order
        // of the grid columns set in Open. Section 2, for example, sorts by DESCITTA.
        const QStringList cols{QStringLiteral("DESNAZIONE"), QStringLiteral("CODCAP"), QStringLiteral("DESCITTA"),
                               QStringLiteral("DESSIGLAPROV"), QStringLiteral("CODISTATCITTA"), QStringLiteral("CODBELFIORE")};
        if (section >= 0 && section < cols.size())
            table::SortDataSetBy(DM()->CFComuni, cols[section]);
    });
}

void TFormCitta::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    ShowPlaceForm<TFormCitta>(caption, user, rights);
}

void TFormCitta::Open()
{
    // If another holder already has the nations open, its condition is left alone and
    // m_ownNationFilter stays false, so restoreNations will not clear a filter that this form did
    // not set.
    TCVOraQuery* n = DM()->CPNazioni;
    if (!n->active()) {
        n->setFilterSql(QStringLiteral("INDATTIVO = 'S'"));
        m_ownNationFilter = true;
        OpenOwned(n);
    }
    OpenOwned(DM()->CPProvince);
    TCVOraQuery* c = DM()->CFComuni;
    if (!c->active()) {
        c->setOrderBy(QStringLiteral("CODISTATCITTA, DESNAZIONE"));
        OpenOwned(c);
    }
    // In a bilingual installation the name is kept in the languages' editor and may stay empty here.
    EdtComune->SetMandatory(!print::IsInstallazioneBilingue(TServiziOptions()));
    SetLabels(c, {{QStringLiteral("DESNAZIONE"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Nazione")}, {QStringLiteral("CODCAP"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "C.A.P.")},
                  {QStringLiteral("DESCITTA"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Comune")}, {QStringLiteral("DESSIGLAPROV"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Pr.")},
                  {QStringLiteral("CODISTATCITTA"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "I.S.T.A.T.")}, {QStringLiteral("CODBELFIORE"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Belfiore")},
                  {QStringLiteral("INDATTIVO"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Attivo")}, {QStringLiteral("INDESTERO"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Estero")}});
    DBGrid->SetColumns({QStringLiteral("DESNAZIONE"), QStringLiteral("CODCAP"), QStringLiteral("DESCITTA"), QStringLiteral("DESSIGLAPROV"),
                        QStringLiteral("CODISTATCITTA"), QStringLiteral("CODBELFIORE")});
    CmbProvincia->SetLookupTable(DM()->DSProvince);
    CmbNazione->SetLookupTable(DM()->DSNazioni);
    // Fits the nation filter and the enabled fields to the current kind before the first row is
    // loaded into them.
    kindChanged();
    c->first();
    LoadRecord();
}

TFormCitta::~TFormCitta() { restoreNations(); }

void TFormCitta::done(int result)
{
    TFormPlaceTable::done(result);
    restoreNations();
}

// May run twice, from done and again from the destructor. The flag lets only the first run clear
// the SQL condition; the row filter set by kindChanged is cleared in both.
void TFormCitta::restoreNations()
{
    // The nations are the register's too: they go back without this form's conditions.
    if (m_ownNationFilter) {
        DM()->CPNazioni->setFilterSql(QString());
        m_ownNationFilter = false;
    }
    DM()->CPNazioni->setFiltered(false);
    DM()->CPNazioni->setFilter(QString());
}

// With no button chosen the place counts as foreign, so callers need not handle an empty kind.
QString TFormCitta::Kind() const { return RgTipo->GetValue().isEmpty() ? kForeign : RgTipo->GetValue(); }

void TFormCitta::SetKind(const QString& kind)
{
    RgTipo->SetValue(kind);
    // Called directly, so the dependent fields follow even if setting the value raises no change
    // signal.
    kindChanged();
}

QString TFormCitta::provinceKey() const { return Kind() == kItalian ? CmbProvincia->LookupValue() : QString(); }

// Key sent as IDRNAZIONE, never empty: an Italian place gets Italy whatever the combo holds, and a
// foreign one without a choice gets it too. OwnChecks refuses that last case with a message.
QString TFormCitta::nationKey() const
{
    if (Kind() == kItalian)
        return kItaly;
    return CmbNazione->LookupValue().isEmpty() ? kItaly : CmbNazione->LookupValue();
}

// Outside search mode the fields that belong to the other kind are emptied: going from Italian to
// foreign drops the ISTAT code, the Belfiore code and the province, the reverse drops the nation.
// In search mode the values belong to the row being shown and stay.
void TFormCitta::kindChanged()
{
    const bool italian = Kind() == kItalian;
    if (Mode() != table::ModeRicerca) {
        if (italian) {
            CmbNazione->SetLookupValue(QString());
        } else {
            EdtCodIstat->SetText(QString());
            EdtBelfiore->SetText(QString());
            CmbProvincia->SetLookupValue(QString());
        }
    }
    if (FiltersNationsByKind()) {
        // The nation list offers the nations of the same kind as the place.
        TCVOraQuery* n = DM()->CPNazioni;
        // For a foreign place the filter reads INDESTERO = 'S'. It is a row filter on top of the
        // SQL condition set in Open, so it can change with the kind without touching that
        // condition.
        n->setFilter(QStringLiteral("INDESTERO = '") + Kind() + QLatin1Char('\''));
        n->setFiltered(true);
        CmbNazione->SetLookupTable(DM()->DSNazioni);
    }
    UpdateControls();
}

void TFormCitta::UpdateControls()
{
    TFormPlaceTable::UpdateControls();
    // The nation combo is the last control the constructor creates, so once it is set the others
    // used below exist as well. Before that only the base class's part can run.
    if (!CmbNazione)
        return;
    const bool r = Rights().read;
    const bool editing = Mode() != table::ModeRicerca;
    const bool italian = Kind() == kItalian;
    RgTipo->setEnabled(r && editing);
    EdtCodIstat->setEnabled(r && italian);
    EdtBelfiore->setEnabled(r && italian);
    EdtCap->setEnabled(r && editing);
    EdtComune->setEnabled(r && editing);
    CmbProvincia->setEnabled(r && editing && italian);
    CmbNazione->setEnabled(r && editing && !italian);
    // The mandatory marks and the postcode validator change only when the kind differs from the
    // one last shown, so repeated refreshes do not build a new validator each time. m_shownKind
    // starts empty, which makes the first refresh in an editing mode apply them.
    if (editing && m_shownKind != Kind()) {
        m_shownKind = Kind();
        EdtCodIstat->SetMandatory(italian);
        EdtBelfiore->SetMandatory(italian);
        CmbProvincia->SetMandatory(italian);
        CmbNazione->SetMandatory(!italian);
        // An Italian postcode is five digits at most; a foreign one up to ten letters or digits.
        EdtCap->setValidator(new QRegularExpressionValidator(
            QRegularExpression(italian ? QStringLiteral("[0-9]{0,5}") : QStringLiteral("[A-Za-z0-9]{0,10}")), EdtCap));
    }
}

bool TFormCitta::OwnChecks()
{
    // The mandatory edits first, then the place's province or nation.
    if (!table::CheckMandatoryEdits(this))
        return false;
    // The two combos are checked here one by one, because which of them is required depends on the
    // kind. The first gap found stops the check, so the user sees one message at a time.
    if (Kind() == kItalian && CmbProvincia->LookupValue().isEmpty()) {
        table::ShowMandatoryMissing(Caption(), CmbProvincia);
        return false;
    }
    if (Kind() == kForeign && CmbNazione->LookupValue().isEmpty()) {
        table::ShowMandatoryMissing(Caption(), CmbNazione);
        return false;
    }
    return true;
}

// The stored call takes its arguments by position, and the order is not the one of UpdArgs: here
// the postcode comes before the fixed "S", there after it. Codes that do not fit the kind go as
// empty strings, and the final "?" holds the place of a returned value.
QStringList TFormCitta::InsArgs() const
{
    const bool italian = Kind() == kItalian;
    return {EdtComune->GetText().trimmed(),
            EdtCap->GetText().trimmed(),
            QStringLiteral("S"),
            Kind(),
            provinceKey(),
            QString(),
            nationKey(),
            italian ? EdtCodIstat->GetText().trimmed() : QString(),
            italian ? EdtBelfiore->GetText().trimmed().toUpper() : QString(),
            GetSessionCode(),
            QStringLiteral("?")};
}

// Starts with the key of the locked row, or with the current key values when nothing is locked, so
// the update goes to the row that was locked even if the cursor has moved.
QStringList TFormCitta::UpdArgs() const
{
    const bool italian = Kind() == kItalian;
    QStringList args = LockedKey().isEmpty() ? KeyValues() : LockedKey();
    // IDRCITTATRIB has no control on this form. Its stored value is read from the current row and
    // sent back, since an empty argument would not carry it; with no row or no such field it goes
    // empty.
    TField* trib = MainDataSet() && !MainDataSet()->isEmpty() ? MainDataSet()->findField(QStringLiteral("IDRCITTATRIB")) : nullptr;
    args << EdtComune->GetText().trimmed() << QStringLiteral("S") << EdtCap->GetText().trimmed() << Kind() << provinceKey()
         << (trib ? trib->asString() : QString()) << nationKey()
         << (italian ? EdtCodIstat->GetText().trimmed() : QString())
         << (italian ? EdtBelfiore->GetText().trimmed().toUpper() : QString()) << GetSessionCode();
    return args;
}

} // namespace corvan::creditors
