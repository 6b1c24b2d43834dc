/*
 * Shows the payment methods in a grid and edits one at a time in a panel, with the base form
 * driving the modes and the writes. ShowForm creates the data module and the form, and Open opens
 * the two queries and loads the first record. While the form is searching, each move in the list
 * copies the row into the edits. Insert and update take their arguments from those same edits, in
 * a fixed order. The electronic-invoice code is held by an edit and a coupled combo, but only the
 * edit is read when writing.
 */
#include "invoices/FrmModPag.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "core/data/SharedSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/GridColours.h"
#include "invoices/DMIva.h"
#include "invoices/VatMiscForms.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QToolButton>

#include <memory>

namespace corvan::invoices {

namespace {
QString L(const char* s) { return QString::fromLatin1(s); }
const QString kPackage = QStringLiteral("PkIvaTabBase");
} // namespace

// The widgets come first, then the entity and the data set, and retranslateUi and UpdateControls
// run last because they touch widgets made here. The data module is only borrowed, so it has to
// outlive the form.
TFormModPag::TFormModPag(TDMIva* dm, QWidget* parent) : TVatTableForm(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FormModPag"));
    table::ApplyGridColours(DBGrid);
    // the combo offers every code of the electronic invoice, not only the current row's
    dm->CIModPagXML->setMasterSource(nullptr);
    // The four descriptions are joined into one text with the separator between them. COALESCE
    // stops a missing translation from blanking the whole text, so its place between two
    // separators simply stays empty. The cross join relies on VWSELSEPARAT giving one row: two
    // would list every code twice.
    dm->CIModPagXML->setSql(L("SELECT x.CODMODPAGXML AS ID, x.CODMODPAGXML, COALESCE(x.DESMODPAGXML, '') || sep.SEPARAT || "
                              "COALESCE(x.DESMODPAGXML__1, '') || sep.SEPARAT || COALESCE(x.DESMODPAGXML__2, '') || sep.SEPARAT || "
                              "COALESCE(x.DESMODPAGXML__3, '') AS DESMODPAGXML FROM CIMODALITAPAGXML x CROSS JOIN VWSELSEPARAT sep "
                              "ORDER BY x.CODMODPAGXML"));
    auto* outer = new QHBoxLayout(EditPanel);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* group = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Dati della modalità di pagamento "), tr);
    outer->addWidget(group);
    auto* g = new QGridLayout(group);
    const auto label = [&](const char* caption, QWidget* buddy) {
        auto* l = TrCaption(new QLabel(group), caption, tr);
        l->setBuddy(buddy);
        return l;
    };
    STCodice = new QLabel(group);
    STCodice->setObjectName(L("STCodice"));
    RGDefault = new controls::TCVRadioGroup(group);
    RGDefault->setObjectName(L("RGDefault"));
    RGDefault->SetColumns(2);
    // Same order as the captions set in retranslateUi: index 0 is S with "Sì", index 1 is N with
    // "No".
    RGDefault->Values = {L("S"), L("N")};
    EdtDescr = DescriptionEdit(group, "EdtDescr");
    EdtCodModPagXML = new controls::TCVEdit(group);
    EdtCodModPagXML->setObjectName(L("EdtCodModPagXML"));
    EdtCodModPagXML->SetEditMask(L("nnnn"));
    CMBDesModPagXML = new controls::TCVDBLookupCombo(group);
    CMBDesModPagXML->setObjectName(L("CMBDesModPagXML"));
    CMBDesModPagXML->SetLookupTable(dm->DSModPagXML);
    CMBDesModPagXML->SetLookupField(L("CODMODPAGXML"));
    CMBDesModPagXML->SetSelected({L("DESMODPAGXML\t50\t")});
    CMBDesModPagXML->SetMultiLanguage(true);

    g->addWidget(label(QT_TR_NOOP("Codice"), STCodice), 0, 0);
    g->addWidget(STCodice, 0, 1);
    g->addWidget(RGDefault, 0, 2, 1, 2);
    g->addWidget(label(QT_TR_NOOP("Descrizione"), EdtDescr), 1, 0);
    g->addWidget(EdtDescr, 1, 1, 1, 3);
    g->addWidget(label(QT_TR_NOOP("Tipo XML"), EdtCodModPagXML), 2, 0);
    g->addWidget(EdtCodModPagXML, 2, 1);
    g->addWidget(CMBDesModPagXML, 2, 2, 1, 2);
    g->setColumnStretch(3, 1);

    CoupleCodeAndCombo(EdtCodModPagXML, CMBDesModPagXML);

    SetEntity(kPackage, QStringLiteral("CIModalitaPag"));
    SetStoredProc(SharedProc());
    SetMainDataSet(dm->CfModPagFatt);
    SetKeyColumns({L("IDMODALITAPAG")});
    SetEditsOnlyWhileEditing(true);
    DBGrid->SetColumns({L("IDMODALITAPAG"), L("DESMODALITAPAG"), L("FLDEFAULT"), L("CODMODPAGXML"), L("DESMODPAGXML")});
    // a click on a column title orders the list by it
    DBGrid->horizontalHeader()->setSectionsClickable(true);
    connect(DBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Sorting is ignored during an insert or a change, so the list is not reordered under an
        // open edit.
        if (Mode() != table::ModeRicerca)
            return;
        // The clicked section is used as an index here, so this list must keep the order given to
        // SetColumns.
        const QStringList columns{L("IDMODALITAPAG"), L("DESMODALITAPAG"), L("FLDEFAULT"), L("CODMODPAGXML"), L("DESMODPAGXML")};
        if (section >= 0 && section < columns.size())
            table::SortDataSetBy(m_dm->CfModPagFatt, columns.at(section));
    });
    // every row change shows the row
    connect(MainDataSource(), &TDataSource::scrolled, this, [this] {
        // Outside search mode a row change must not overwrite what the user has typed.
        if (Mode() == table::ModeRicerca)
            LoadRecord();
        updateNavigation();
    });
    retranslateUi();
    forms::ApplySessionLanguage(this);
    UpdateControls();
}

// The data set belongs to the data module, so the base lets go of it before its own destructor
// runs.
TFormModPag::~TFormModPag() { SetMainDataSet(nullptr); }

void TFormModPag::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    // Declared before the form and therefore destroyed after it, since the form's destructor and
    // queries still use it.
    auto dm = std::make_unique<TDMIva>(SharedSession());
    TFormModPag form(dm.get());
    form.Setup(caption, user, rights);
    form.Open();
    RunVatForm(form);
}

void TFormModPag::Open()
{
    m_dm->CfModPagFatt->open();
    m_dm->CIModPagXML->open();
    SetMode(table::ModeRicerca);
    // Run again now that the queries are open, because titles go only to fields that findField
    // returns.
    retranslateUi();
    LoadRecord();
    UpdateControls();
}

void TFormModPag::LoadRecord()
{
    TDataSet* list = m_dm->CfModPagFatt;
    // During an insert the edits hold the new method, not the current row.
    if (Mode() == table::ModeInserimento)
        return;
    if (!list->active() || list->isEmpty()) {
        ClearEdits();
        return;
    }
    STCodice->setText(table::Field(list, "IDMODALITAPAG"));
    // Trimmed so that a padded flag still matches one of the group's values, S or N.
    RGDefault->SetValue(table::Field(list, "FLDEFAULT").trimmed());
    EdtDescr->SetText(table::Field(list, "DESMODALITAPAG"));
    EdtCodModPagXML->SetText(table::Field(list, "CODMODPAGXML").trimmed());
}

void TFormModPag::ClearEdits()
{
    RGDefault->SetItemIndex(0);
    STCodice->clear();
    EdtDescr->SetText(QString());
    CMBDesModPagXML->SetLookupValue(QString());
    EdtCodModPagXML->SetText(QString());
}

bool TFormModPag::OwnChecks()
{
    if (!table::CheckMandatoryEdits(this))
        return false;
    // The mandatory-edit check is followed by one for the flag, so a group with no choice is
    // refused with a message.
    if (RGDefault->GetValue().isEmpty()) {
        ShowMsgDlg(Caption(), tr("Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    return true;
}

QString TFormModPag::currentKey() const
{
    // The locked key wins over the current row, so a write reaches the row that was locked even if
    // the list has moved since. Without a lock the current row gives the key.
    return LockedKey().isEmpty() ? table::Field(m_dm->CfModPagFatt, "IDMODALITAPAG") : LockedKey().first();
}

QStringList TFormModPag::writeArgs() const
{
    // Insert and update share these four values. Update puts the key in front of them and insert
    // adds one more entry at the end, so both lists have five, and a change of order here affects
    // both.
    return {EdtDescr->GetText(), RGDefault->GetValue(), EdtCodModPagXML->GetText(), GetSessionCode()};
}

QStringList TFormModPag::InsArgs() const { return writeArgs() << QStringLiteral("?"); }

QStringList TFormModPag::UpdArgs() const { return QStringList{currentKey()} + writeArgs(); }

QStringList TFormModPag::DelArgs() const { return {currentKey(), GetSessionCode()}; }

bool TFormModPag::Cancella()
{
    if (!TVatTableForm::Cancella())
        return false;
    // the row reached after the refresh is shown
    if (Mode() == table::ModeRicerca)
        LoadRecord();
    return true;
}

void TFormModPag::updateNavigation()
{
    TDataSet* list = m_dm->CfModPagFatt;
    const bool search = Mode() == table::ModeRicerca && list->active() && !list->isEmpty();
    // fetchedRecordCount counts only rows already fetched. With 50 rows fetched out of 200 and the
    // cursor on row 50, Next would be disabled too early.
    if (search && !list->allFetched())
        list->fetchAll();
    const int rec = search ? list->recNo() : 0;
    const int count = search ? list->fetchedRecordCount() : 0;
    // With five rows and the cursor on the first, only Next and Last are enabled. Outside search
    // mode all four are off.
    const std::pair<const char*, bool> buttons[] = {
        {"btnFirst", search && rec > 1}, {"btnPrior", search && rec > 1}, {"btnNext", search && rec < count}, {"btnLast", search && rec < count}};
    for (const auto& [name, on] : buttons)
        if (auto* b = findChild<QToolButton*>(L(name)))
            b->setEnabled(on);
}

void TFormModPag::UpdateControls()
{
    TVatTableForm::UpdateControls();
    // The combo is the last widget the constructor creates, so while it is null the panel is not
    // complete.
    if (!CMBDesModPagXML)
        return; // still building
    const bool read = Rights().read;
    const bool search = Mode() == table::ModeRicerca;
    for (QWidget* w : std::initializer_list<QWidget*>{RGDefault, EdtDescr, EdtCodModPagXML, CMBDesModPagXML})
        w->setEnabled(read && !search);
    // the grid works and shows its selection only while searching
    DBGrid->setEnabled(search);
    updateNavigation();
}

bool TFormModPag::Trova() { return FindWithListHidden(*this); }

QString TFormModPag::CloseQuestion() const { return tr(" Annullare l'operazione in corso ?"); }

QList<QTableView*> TFormModPag::StretchedGrids() const { return {}; }

void TFormModPag::CloseDataSets()
{
    m_dm->CfModPagFatt->close();
    m_dm->CIModPagXML->close();
}

void TFormModPag::retranslateUi()
{
    TVatTableForm::retranslateUi();
    RGDefault->setTitle(tr(" Default "));
    // SetItems replaces the captions, so the index is saved and put back to keep the choice across
    // a language change.
    const int index = RGDefault->ItemIndex();
    RGDefault->SetItems({tr("Sì"), tr("No")});
    RGDefault->SetItemIndex(index);
    const std::pair<const char*, QString> titles[] = {{"IDMODALITAPAG", tr("Codice")},    {"DESMODALITAPAG", tr("Descrizione")},
                                                      {"FLDEFAULT", tr("Default")},       {"CODMODPAGXML", tr("Tipo XML")},
                                                      {"DESMODPAGXML", tr("Desc. Tipo XML")}};
    for (const auto& [field, title] : titles)
        if (TField* f = m_dm->CfModPagFatt->findField(L(field)))
            f->setDisplayLabel(title);
}

} // namespace corvan::invoices
