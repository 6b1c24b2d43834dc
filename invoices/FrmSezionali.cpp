/*
 * Maintains VAT registers on one tab page and the sections of the current register on the other.
 * The active page decides which data set the base form works on, and its number travels as PAGINA
 * in the insert, update and delete calls that both pages share. A page change swaps the data set,
 * and LoadRecord then fills that page's edits with m_loading set, so that the combo's signal is
 * not taken for a user's choice. Centres and rates are linked to a section by calls of their own,
 * only while the section is being modified. The form borrows the data module, which must outlive
 * it.
 */
#include "invoices/FrmSezionali.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/SharedSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FrmLookUp.h"
#include "core/table/GridColours.h"
#include "database/invoices/VatTableCalls.h"
#include "invoices/DMIva.h"
#include "invoices/FrmDlgProRata.h"
#include "invoices/VatTableForms.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace corvan::invoices {

namespace {
QString L(const char* s)
{
    return QString::fromLatin1(s);
}
// The captions match the values A, V and C of RGAcqVen by position, so both lists must change
// together. They are only marked for translation here; retranslateUi translates them, which lets
// them follow a change of language.
const char* const kRegisterKinds[] = {QT_TRANSLATE_NOOP("corvan::invoices::TFormSezionali", "Acquisto"),
                                      QT_TRANSLATE_NOOP("corvan::invoices::TFormSezionali", "Vendita"),
                                      QT_TRANSLATE_NOOP("corvan::invoices::TFormSezionali", "Corrispettivi")};
// Matches the values M and T of RGTipoGest in the same way.
const char* const kPeriods[] = {QT_TRANSLATE_NOOP("corvan::invoices::TFormSezionali", "Mensile"),
                                QT_TRANSLATE_NOOP("corvan::invoices::TFormSezionali", "Trimestrale")};

// The rates of a section, with their descriptions in every language.
const char* const kRatesOfSection =
    "SELECT a.IDALIQ, s.IDSEZIVA, a.ALIQ, COALESCE(a.DESIVA, '') || sep.SEPARAT || COALESCE(a.DESIVA__1, '') || sep.SEPARAT || "
    "COALESCE(a.DESIVA__2, '') || sep.SEPARAT || COALESCE(a.DESIVA__3, '') AS DESIVA, a.DESIVA AS DESIVA__0, a.DESIVA__1, "
    "a.DESIVA__2, a.DESIVA__3 FROM CIALIQUOTE a JOIN CISEZIVAALIQ s ON s.IDALIQ = a.IDALIQ CROSS JOIN VWSELSEPARAT sep "
    "WHERE s.IDSEZIVA = :IDSEZIVA ORDER BY a.ALIQ, a.IDALIQ";

// Auto-default is switched off because Qt otherwise lets a push button in a dialog answer the
// Enter key, and Enter in an edit would then start an action.
QPushButton* Button(QWidget* parent, const char* name, const char* caption, TrFunction tr)
{
    auto* b = TrCaption(new QPushButton(parent), caption, tr);
    b->setObjectName(L(name));
    b->setAutoDefault(false);
    return b;
}

// A box with a tree above its "Aggiungi" and "Elimina".
QGroupBox* TreeBox(QWidget* parent, const char* caption, const char* treeName, controls::TCVDBTreeView** tree, const char* add,
                   QPushButton** addButton, const char* remove, QPushButton** removeButton, TrFunction tr)
{
    // The tree and the two buttons are handed back through the pointer arguments, while the box,
    // as their Qt parent, owns them.
    auto* box = TrCaption(new QGroupBox(parent), caption, tr);
    auto* lay = new QVBoxLayout(box);
    *tree = new controls::TCVDBTreeView(box);
    (*tree)->setObjectName(L(treeName));
    (*tree)->setHeaderHidden(true);
    lay->addWidget(*tree, 1);
    auto* row = new QHBoxLayout;
    *addButton = Button(box, add, QT_TRANSLATE_NOOP("corvan::invoices::TFormSezionali", "&Aggiungi"), tr);
    *removeButton = Button(box, remove, QT_TRANSLATE_NOOP("corvan::invoices::TFormSezionali", "&Elimina"), tr);
    row->addWidget(*addButton);
    row->addWidget(*removeButton);
    row->addStretch();
    lay->addLayout(row);
    return box;
}

QLabel* CaptionLabel(QWidget* parent, const char* caption, QWidget* buddy, TrFunction tr)
{
    auto* l = TrCaption(new QLabel(parent), caption, tr);
    l->setBuddy(buddy);
    return l;
}
} // namespace

// Both pages are built before the signals are connected, and the first retranslateUi and
// UpdateControls come last, because they use widgets from both pages.
TFormSezionali::TFormSezionali(TDMIva* dm, QWidget* parent) : TVatTableForm(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FormSezionali"));
    // This query belongs to the form but runs on the data module's session. Its master source is
    // the section list, so :IDSEZIVA follows the current section.
    CiAlqPerSez = new TCVOraQuery(dm->CIAliquote->session(), L(kRatesOfSection), this);
    CiAlqPerSez->setObjectName(QStringLiteral("CiAlqPerSez"));
    // A rate can be linked to several sections, so only section and rate together identify a row.
    CiAlqPerSez->setKeyFields(QStringLiteral("IDSEZIVA;IDALIQ"));
    CiAlqPerSez->setMultiLanguageFields({L("DESIVA")});
    CiAlqPerSez->setColumnType(L("ALIQ"), FieldType::Number);
    CiAlqPerSez->setMasterSource(dm->DSSezionaliIVA);
    DSAlqPerSez = new TDataSource(CiAlqPerSez, this);

    // the pages hold their own lists; the base's list stays out of sight
    DBGrid->hide();
    auto* outer = new QVBoxLayout(EditPanel);
    outer->setContentsMargins(0, 0, 0, 0);
    Pages = new QTabWidget(EditPanel);
    Pages->setObjectName(QStringLiteral("Pages"));
    Pages->setDocumentMode(true);
    auto* registers = new QWidget(Pages);
    registers->setObjectName(QStringLiteral("TSRegistri"));
    auto* sections = new QWidget(Pages);
    sections->setObjectName(QStringLiteral("TSSezionali"));
    buildRegisterPage(registers);
    buildSectionPage(sections);
    Pages->addTab(registers, QString());
    SetTrCaption(registers, QT_TR_NOOP("Registri"), tr, CaptionRole::TabTitle);
    Pages->addTab(sections, QString());
    SetTrCaption(sections, QT_TR_NOOP("Sezionali"), tr, CaptionRole::TabTitle);
    outer->addWidget(Pages);
    EditPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // Connected after the tabs are added, because adding the first tab already makes Qt emit
    // currentChanged, and pageChanged would run before the form is ready.
    connect(Pages, &QTabWidget::currentChanged, this, [this] { pageChanged(); });
    connect(RGAcqVen, &controls::TCVRadioGroup::OnChange, this, [this] { applyRegisterType(); });
    // clicked comes only from the user, unlike toggled, so setChecked in LoadRecord and ClearEdits
    // does not end up here.
    connect(CBRilIVA, &QCheckBox::clicked, this, [this] { UpdateControls(); });
    connect(BtnAggCdr, &QPushButton::clicked, this, [this] { AggiungiCentro(); });
    connect(BtnEliCdr, &QPushButton::clicked, this, [this] { EliminaCentro(); });
    connect(BtnAggAliq, &QPushButton::clicked, this, [this] { AggiungiAliquota(); });
    connect(BtnEliAliq, &QPushButton::clicked, this, [this] { EliminaAliquota(); });
    connect(BtnProrata, &QPushButton::clicked, this, [this] { Prorata(); });
    connect(BtnCancSezVen, &QPushButton::clicked, this, [this] { CancellaSezVen(); });
    connect(CBSezVen, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        // showSezVen sets this same combo, so without the test a change made by the code could
        // come back as a choice and call it again.
        if (!m_loading)
            SezVenChosen();
    });
    // textEdited is not emitted by setText, so this connection reacts to typing alone and needs no
    // m_loading test.
    connect(EdtCodSezVen, &QLineEdit::textEdited, this, [this] { SezVenTyped(); });
    for (controls::TCVwwDBGrid* grid : {GrdRegistri, GrdSezionali})
        connect(grid, &QAbstractItemView::doubleClicked, this, [this] { Modifica(); });

    // One set of stored functions serves both pages, so the entity stays the same when the page
    // changes and PAGINA tells the two cases apart.
    SetEntity(table::TEntityCalls::of<sf::fnSezIvaRegIvaIns, sf::fnSezIvaRegIvaUpd, sf::fnSezIvaRegIvaDel,
        sf::fnSezIvaRegIvaRlkDph, sf::fnSezIvaRegIvaRls>());
    SetStoredProc(SharedProc());
    SetMainDataSet(dm->CIRegIva);
    SetEditsOnlyWhileEditing(true);
    retranslateUi();
    forms::ApplySessionLanguage(this);
    UpdateControls();
}

TFormSezionali::~TFormSezionali()
{
    // The current data set belongs to the data module and outlives the form, so the base is
    // detached from it before its own destructor runs.
    SetMainDataSet(nullptr);
}

void TFormSezionali::buildRegisterPage(QWidget* page)
{
    auto* lay = new QVBoxLayout(page);
    GrdRegistri = ListGrid(page, "GrdRegistri", m_dm->DSRegIva, {L("NUMREG"), L("ACQVEN"), L("DESREG"), L("FLPERIODO")});
    lay->addWidget(GrdRegistri, 1);
    auto* group = TrCaption(new QGroupBox(page), QT_TR_NOOP(" Dati del registro IVA "), tr);
    auto* g = new QGridLayout(group);
    EdtNumReg = CodeEdit(group, "EdtNumReg", QStringLiteral("999999999"));
    EdtNumReg->SetDataSource(m_dm->DSRegIva);
    EdtNumReg->SetDataField(L("NUMREG"));
    // Validation starts switched on; UpdateControls turns it off while a register is being
    // modified.
    EdtNumReg->SetValidateOnChange(true);
    EdtNumReg->EnabledValidation = true;
    EdtDescrReg = DescriptionEdit(group, "EdtDescrReg");
    RGAcqVen = new controls::TCVRadioGroup(group);
    RGAcqVen->setObjectName(QStringLiteral("RGAcqVen"));
    // The order is tied to kRegisterKinds: A is "Acquisto", V is "Vendita" and C is
    // "Corrispettivi".
    RGAcqVen->Values = {L("A"), L("V"), L("C")};
    RGAcqVen->SetColumns(3);
    RGTipoGest = new controls::TCVRadioGroup(group);
    RGTipoGest->setObjectName(QStringLiteral("RGTipoGest"));
    RGTipoGest->Values = {L("M"), L("T")};
    RGTipoGest->SetColumns(2);
    g->addWidget(CaptionLabel(group, QT_TR_NOOP("N° Registro"), EdtNumReg, tr), 0, 0);
    g->addWidget(EdtNumReg, 0, 1);
    g->addWidget(CaptionLabel(group, QT_TR_NOOP("Descr. registro"), EdtDescrReg, tr), 1, 0);
    g->addWidget(EdtDescrReg, 1, 1, 1, 2);
    g->addWidget(RGAcqVen, 2, 0, 1, 2);
    g->addWidget(RGTipoGest, 2, 2);
    g->setColumnStretch(2, 1);
    lay->addWidget(group);
}

void TFormSezionali::buildSectionPage(QWidget* page)
{
    auto* lay = new QVBoxLayout(page);
    LblRegistro = new QLabel(page);
    LblRegistro->setObjectName(QStringLiteral("LblRegistro"));
    LblRegistro->setStyleSheet(QStringLiteral("font-weight: bold"));
    lay->addWidget(LblRegistro);
    GrdSezionali = ListGrid(page, "GrdSezionali", m_dm->DSSezionaliIVA, {L("CODAERARIA"), L("FLRILIVA"), L("DESSEZ")});
    lay->addWidget(GrdSezionali, 1);

    auto* group = TrCaption(new QGroupBox(page), QT_TR_NOOP(" Dati del sezionale IVA "), tr);
    auto* g = new QGridLayout(group);
    EdtCodSez = CodeEdit(group, "EdtCodSez", QStringLiteral("aaaaaaaaa"));
    EdtDescrSez = DescriptionEdit(group, "EdtDescrSez");
    CBRilIVA = TrCaption(new QCheckBox(group), QT_TR_NOOP("Rilevante ai fini IVA"), tr);
    CBRilIVA->setObjectName(QStringLiteral("CBRilIVA"));
    BtnProrata = Button(group, "BtnProrata", QT_TR_NOOP("Prorata"), tr);
    g->addWidget(CaptionLabel(group, QT_TR_NOOP("Codice"), EdtCodSez, tr), 0, 0);
    g->addWidget(EdtCodSez, 0, 1);
    g->addWidget(CaptionLabel(group, QT_TR_NOOP("Descr. sezionale"), EdtDescrSez, tr), 0, 2);
    g->addWidget(EdtDescrSez, 0, 3);
    g->addWidget(CBRilIVA, 1, 1);
    g->addWidget(BtnProrata, 1, 3, Qt::AlignLeft);
    g->setColumnStretch(3, 1);

    auto* below = new QHBoxLayout;
    below->addWidget(TreeBox(group, QT_TR_NOOP("Centri di Resp."), "DBTreeCDR", &DBTreeCDR, "BtnAggCdr", &BtnAggCdr, "BtnEliCdr", &BtnEliCdr, tr), 1);
    DBTreeCDR->SetDataSource(m_dm->DSCDRSezIVA, {L("NUMCDR"), L("DESCDR")});

    GBAutofattura = TrCaption(new QGroupBox(group), QT_TR_NOOP(" Autofattura "), tr);
    GBAutofattura->setObjectName(QStringLiteral("GBAutofattura"));
    auto* a = new QGridLayout(GBAutofattura);
    EdtCodSezVen = new controls::TCVEdit(GBAutofattura);
    EdtCodSezVen->setObjectName(QStringLiteral("EdtCodSezVen"));
    EdtCodSezVen->setMaxLength(9);
    // Letters and digits only, nine at most, and empty is accepted: "AB12" passes, while "AB-12"
    // cannot be typed.
    EdtCodSezVen->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[A-Za-z0-9]{0,9}")), EdtCodSezVen));
    CBSezVen = new controls::TCVDBLookupCombo(GBAutofattura);
    CBSezVen->setObjectName(QStringLiteral("CBSezVen"));
    CBSezVen->SetLookupTable(m_dm->DSSezIVAVen);
    CBSezVen->SetLookupField(L("IDSEZIVA"));
    CBSezVen->SetMultiLanguage(true);
    // This hidden edit holds the id of the chosen sales section, and it is what InsCall and
    // UpdCall send. The visible code and the combo only present that id, so code that changes the
    // choice must set all three, as showSezVen does.
    EdtIdSezAutof = new controls::TCVEdit(GBAutofattura);
    EdtIdSezAutof->setObjectName(QStringLiteral("EdtIdSezAutof"));
    EdtIdSezAutof->hide();
    LblSezVen = CaptionLabel(GBAutofattura, QT_TR_NOOP("Sez. di vendita"), EdtCodSezVen, tr);
    BtnCancSezVen = new QPushButton(QStringLiteral("X"), GBAutofattura);
    BtnCancSezVen->setObjectName(QStringLiteral("BtnCancSezVen"));
    BtnCancSezVen->setAutoDefault(false);
    TrCaption(BtnCancSezVen, QT_TR_NOOP("Cancella Sezionale di Vendita"), tr, CaptionRole::ToolTip);
    a->addWidget(LblSezVen, 0, 0);
    a->addWidget(EdtCodSezVen, 0, 1);
    a->addWidget(CBSezVen, 0, 2);
    a->addWidget(BtnCancSezVen, 0, 3);
    a->setColumnStretch(2, 1);
    a->setRowStretch(1, 1);
    below->addWidget(GBAutofattura, 2);

    // The box holds the rates of a section and is shown only for type C; applyRegisterType decides
    // that.
    PnlAliquote = TreeBox(group, QT_TR_NOOP("Aliquote I.V.A."), "DBTreeAliq", &DBTreeAliq, "BtnAggAliq", &BtnAggAliq, "BtnEliAliq", &BtnEliAliq, tr);
    PnlAliquote->setObjectName(QStringLiteral("PnlAliquote"));
    below->addWidget(PnlAliquote, 2);
    g->addLayout(below, 2, 0, 1, 4);
    lay->addWidget(group);
}

void TFormSezionali::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    // Locals are destroyed in reverse order, so the form goes before the data module whose data
    // sets its destructor and grids use.
    auto dm = std::make_unique<TDMIva>(SharedSession());
    TFormSezionali form(dm.get());
    form.Setup(caption, user, rights);
    form.Open();
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}

// The registers are opened before the sections, which take :IDREGIVA from the current register.
// The self-invoice combo, the rates and the centres follow, and pageChanged comes last because it
// reads the opened data sets to fill the first page.
void TFormSezionali::Open()
{
    m_dm->CIRegIva->open();
    TCVOraQuery* sections = m_dm->CISezionaliIVA;
    // The query is closed while its condition and its master are changed, so that it opens once
    // with both in place and lists only the current register's sections.
    sections->close();
    sections->addWhereCondition(L("CISEZIVA.IDREGIVA = :IDREGIVA"));
    sections->setMasterSource(m_dm->DSRegIva);
    sections->open();
    m_dm->CfCDRSezIVA->open();
    m_dm->CISezIVAVen->open();
    CiAlqPerSez->open();
    m_dm->CIAliquote->open();
    m_dm->CfCentriResp->open();
    // The titles are set after opening because they go only to fields that findField returns.
    setColumnTitles();
    CBSezVen->SetSelected({L("DESSEZ\t30\t") + tr("Sezionale"), L("CODAERARIA\t9\t") + tr("Cod."), L("DESREG\t30\t") + tr("Registro")});
    pageChanged();
}

TFormSezionali::Page TFormSezionali::ActivePage() const
{
    // Any index other than the section page counts as the register page, including the -1 Qt gives
    // when there is no current tab.
    return Pages->currentIndex() == PageSezionali ? PageSezionali : PageRegistri;
}

void TFormSezionali::SetPage(Page page) { Pages->setCurrentIndex(page); }

// Flags and codes are compared as whole texts, so padding is removed: "A " must still equal "A".
QString TFormSezionali::currentText(TDataSet* dataSet, const char* field) const
{
    return table::Field(dataSet, field).trimmed();
}

// Reads the stored type of the current register, not the radio group, so a type picked but not yet
// saved does not count.
bool TFormSezionali::PurchaseRegister() const { return currentText(m_dm->CIRegIva, "FLACQVEN") == QLatin1String("A"); }

void TFormSezionali::pageChanged()
{
    // The base form acts on its main data set, so the swap comes before the edits are loaded and
    // the controls updated for the new page.
    SetMainDataSet(ActivePage() == PageRegistri ? static_cast<TDataSet*>(m_dm->CIRegIva) : m_dm->CISezionaliIVA);
    GBAutofattura->setVisible(PurchaseRegister());
    LoadRecord();
    UpdateControls();
}

// Tells the user on the section page which register the sections belong to. A register 3 described
// as "Acquisti" gives "Registro N° 3 - Acquisti", and with no register the label is empty.
void TFormSezionali::showRegisterStrip()
{
    TDataSet* reg = m_dm->CIRegIva;
    if (!reg->active() || reg->isEmpty()) {
        LblRegistro->clear();
        return;
    }
    LblRegistro->setText(tr("Registro N° %1 - %2").arg(currentText(reg, "NUMREG"), table::ShownText(reg->findField(L("DESREG")))));
}

// Follows the radio group rather than the stored row, so the rates box appears or goes as soon as
// the user picks another type.
void TFormSezionali::applyRegisterType() { PnlAliquote->setVisible(RGAcqVen->GetValue() == QLatin1String("C")); }

// Fills only the edits of the active page from its current row. The register strip is refreshed
// first, even during an insert, but then the edits are left alone because they hold the new
// record.
void TFormSezionali::LoadRecord()
{
    showRegisterStrip();
    if (Mode() == table::ModeInserimento)
        return;
    m_loading = true;
    if (ActivePage() == PageRegistri) {
        TDataSet* reg = m_dm->CIRegIva;
        if (!reg->active() || reg->isEmpty()) {
            // ClearEdits sets and resets m_loading itself and ends with UpdateControls, so nothing
            // remains to be done here after it.
            m_loading = false;
            ClearEdits();
            return;
        }
        RGAcqVen->SetValue(currentText(reg, "FLACQVEN"));
        EdtNumReg->SetText(currentText(reg, "NUMREG"));
        EdtDescrReg->SetText(table::Field(reg, "DESREG"));
        RGTipoGest->SetValue(currentText(reg, "FLPERIODO"));
        // Called directly so that the visibility is right for the loaded type whether or not
        // SetValue raised OnChange.
        applyRegisterType();
    } else {
        TDataSet* sez = m_dm->CISezionaliIVA;
        if (!sez->active() || sez->isEmpty()) {
            m_loading = false;
            ClearEdits();
            return;
        }
        CBRilIVA->setChecked(currentText(sez, "FLRILIVA") == QLatin1String("S"));
        EdtCodSez->SetText(currentText(sez, "CODAERARIA"));
        EdtDescrSez->SetText(table::Field(sez, "DESSEZ"));
        // ClearEdits closes the centres and the rates, so they are opened again as soon as there
        // is a section to show.
        if (!m_dm->CfCDRSezIVA->active())
            m_dm->CfCDRSezIVA->open();
        if (!CiAlqPerSez->active())
            CiAlqPerSez->open();
        // The stored id is enough here: showSezVen derives the code and the combo entry from it.
        showSezVen(currentText(sez, "IDSEZIVAAUTOF"));
    }
    m_loading = false;
    UpdateControls();
}

// Empties only the active page, and a new register starts as type A. On the section page the
// centres and rates are closed as well, so the trees do not keep those of the previous section.
void TFormSezionali::ClearEdits()
{
    m_loading = true;
    if (ActivePage() == PageRegistri) {
        RGAcqVen->SetValue(L("A"));
        EdtNumReg->SetText(QString());
        EdtDescrReg->SetText(QString());
        applyRegisterType();
    } else {
        CBRilIVA->setChecked(false);
        EdtCodSez->SetText(QString());
        EdtDescrSez->SetText(QString());
        CancellaSezVen();
        m_dm->CfCDRSezIVA->close();
        CiAlqPerSez->close();
    }
    m_loading = false;
    UpdateControls();
}

void TFormSezionali::showSezVen(const QString& id)
{
    // The earlier value is restored at the end because LoadRecord and ClearEdits call this in the
    // middle of their own loading, while the combo and the X button call it with the flag off.
    const bool loading = m_loading;
    m_loading = true;
    EdtIdSezAutof->SetText(id);
    CBSezVen->SetLookupValue(id);
    TDataSet* sales = m_dm->CISezIVAVen;
    // An empty id is tested first because toLongLong would turn it into 0 and search for that.
    // With id "12" the cursor of the sales sections moves to section 12 and its code is shown; an
    // id that is not found leaves the code blank.
    EdtCodSezVen->SetText(!id.isEmpty() && sales->active() && sales->locate(L("IDSEZIVA"), id.toLongLong()) ? currentText(sales, "CODAERARIA")
                                                                                                         : QString());
    m_loading = loading;
}

void TFormSezionali::SezVenChosen() { showSezVen(CBSezVen->LookupValue()); }

// The way back from a typed code to the id. Case is ignored, so "ab1" finds "AB1". The code edit
// is not written here, since the user is still typing in it, which is why showSezVen is not used.
void TFormSezionali::SezVenTyped()
{
    const QString code = EdtCodSezVen->GetText().trimmed();
    TDataSet* sales = m_dm->CISezIVAVen;
    const bool found = !code.isEmpty() && sales->active() && sales->locate(L("CODAERARIA"), code, LocateCaseInsensitive);
    const QString id = found ? currentText(sales, "IDSEZIVA") : QString();
    // a code of no sales section empties the choice and keeps what was typed
    m_loading = true;
    EdtIdSezAutof->SetText(id);
    CBSezVen->SetLookupValue(id);
    m_loading = false;
}

void TFormSezionali::CancellaSezVen() { showSezVen(QString()); }

bool TFormSezionali::ModeAllowed(const QString& mode) const
{
    TDataSet* reg = m_dm->CIRegIva;
    // A register can be inserted at any time, but a new section is written with the id of the
    // current register, so it needs one.
    if (mode == table::ModeInserimento)
        return ActivePage() == PageRegistri || (reg->active() && !reg->isEmpty());
    if (mode == table::ModeModifica) {
        TDataSet* rows = ActivePage() == PageRegistri ? static_cast<TDataSet*>(reg) : m_dm->CISezionaliIVA;
        if (!rows->active() || rows->isEmpty())
            return false;
        // the row read again, so that the lock asks on its stamp of now
        table::RefreshKeepingPosition(rows);
        // The refresh may find that the last row has gone in the meantime, so emptiness is tested
        // again.
        return !rows->isEmpty();
    }
    return true;
}

// The key has three parts in fixed order: page, section id, register id. Section 45 of register 7
// gives "1", "45", "7". The other methods read the parts by position and take a size of 3 as the
// sign of a complete lock key.
QStringList TFormSezionali::KeyValues() const
{
    return {QString::number(ActivePage()), currentText(m_dm->CISezionaliIVA, "IDSEZIVA"), currentText(m_dm->CIRegIva, "IDREGIVA")};
}

// Sends the fields of both pages in one call, and PAGINA says which of them count. The new section
// goes under the current register, whose id is read from the list. C++ requires designated
// initialisers in the order in which the members are declared, so they cannot be rearranged
// freely.
TStoredCall TFormSezionali::InsCall() const
{
    const bool relevant = CBRilIVA->isChecked();
    return TStoredCall::of<sf::fnSezIvaRegIvaIns>({
        .PAGINA = int(ActivePage()),
        .IDREGIVA = sf::Integer::entered(currentText(m_dm->CIRegIva, "IDREGIVA")),
        .FLRILIVA = sf::Flag::yesNo(relevant),
        .DESSEZ = EdtDescrSez->GetText(),
        .CODAERARIA = EdtCodSez->GetText().trimmed(),
        .FLACQVEN = sf::Flag::entered(RGAcqVen->GetValue()),
        .NUMREG = sf::Integer::entered(EdtNumReg->GetText().trimmed()),
        .DESREG = EdtDescrReg->GetText(),
        .FLPERIODO = sf::Flag::entered(RGTipoGest->GetValue()),
        // a section not relevant for VAT has no self-invoices
        .IDSEZIVAAUTOF
        = relevant ? sf::Integer::entered(EdtIdSezAutof->GetText().trimmed()) : sf::Optional<sf::Integer>(),
    });
}

TStoredCall TFormSezionali::UpdCall() const
{
    // the row written is the one locked
    const QStringList key = LockedKey().size() == 3 ? LockedKey() : KeyValues();
    // An unticked box drops the sales section from the call even if the hidden edit still holds an
    // id.
    const bool relevant = CBRilIVA->isChecked();
    return TStoredCall::of<sf::fnSezIvaRegIvaUpd>({
        .PAGINA = sf::Integer::entered(key.at(0)),
        .IDSEZIVA = sf::Integer::entered(key.at(1)),
        .FLRILIVA = sf::Flag::yesNo(relevant),
        .DESSEZ = EdtDescrSez->GetText(),
        .CODAERARIA = EdtCodSez->GetText().trimmed(),
        .IDREGIVA = sf::Integer::entered(key.at(2)),
        .FLACQVEN = sf::Flag::entered(RGAcqVen->GetValue()),
        .NUMREG = sf::Integer::entered(EdtNumReg->GetText().trimmed()),
        .DESREG = EdtDescrReg->GetText(),
        .FLPERIODO = sf::Flag::entered(RGTipoGest->GetValue()),
        .IDSEZIVAAUTOF
        = relevant ? sf::Integer::entered(EdtIdSezAutof->GetText().trimmed()) : sf::Optional<sf::Integer>(),
    });
}

// Takes the key as UpdCall does: the locked one when it has its three parts, otherwise that of the
// current rows. The page comes from the key too, so it always belongs with the ids beside it.
TStoredCall TFormSezionali::DelCall() const
{
    const QStringList key = LockedKey().size() == 3 ? LockedKey() : KeyValues();
    return TStoredCall::of<sf::fnSezIvaRegIvaDel>({ .PAGINA = sf::Integer::entered(key.at(0)),
        .IDSEZIVA = sf::Integer::entered(key.at(1)),
        .IDREGIVA = sf::Integer::entered(key.at(2)) });
}

// the new register or section, by its number or code, becomes the current one
void TFormSezionali::AfterInsert(const QStringList&)
{
    // The number is searched as an integer, so "007" typed by the user finds register 7. Section
    // codes are text and are searched without regard to case.
    if (ActivePage() == PageRegistri)
        m_dm->CIRegIva->locate(L("NUMREG"), EdtNumReg->GetText().trimmed().toLongLong());
    else
        m_dm->CISezionaliIVA->locate(L("CODAERARIA"), EdtCodSez->GetText().trimmed(), LocateCaseInsensitive);
}

bool TFormSezionali::Conferma()
{
    // Noted before the base call, which may end the mode; afterwards it could no longer be told
    // whether a write had been asked for.
    const bool writing = Mode() != table::ModeRicerca;
    // The qualified name goes straight to TFormTable, so anything TVatTableForm defined for this
    // method would be passed over. Cancella, UpdateControls and retranslateUi do the same.
    if (!table::TFormTable::Conferma())
        return false;
    if (!writing)
        return true;
    // The written row may be a sales section or its register, so the list behind the self-invoice
    // combo is read again.
    table::RefreshKeepingPosition(m_dm->CISezIVAVen);
    (ActivePage() == PageRegistri ? EdtNumReg : EdtCodSez)->Validate();
    // The call was sent without a sales section in this case, so the controls are emptied to agree
    // with what was written.
    if (ActivePage() == PageSezionali && PurchaseRegister() && !CBRilIVA->isChecked())
        CancellaSezVen();
    UpdateControls();
    return true;
}

bool TFormSezionali::Cancella()
{
    if (!table::TFormTable::Cancella())
        return false;
    // deleting the last register or section leaves the form searching, as any other delete
    if (Mode() != table::ModeRicerca)
        SetMode(table::ModeRicerca);
    // Cleared before the refresh so that nothing of the deleted record stays on screen. LoadRecord
    // then fills the edits from the row reached, or clears them again if none is left.
    ClearEdits();
    table::RefreshKeepingPosition(MainDataSet());
    LoadRecord();
    return true;
}

bool TFormSezionali::Trova()
{
    if (Mode() != table::ModeRicerca || !Rights().read)
        return false;
    controls::TCVwwDBGrid* grid = ActivePage() == PageRegistri ? GrdRegistri : GrdSezionali;
    // The page's grid is hidden during the look-up and shown again before the result is looked at,
    // so a cancelled search brings it back too.
    grid->hide();
    table::TPar par;
    par.AddParam(EdtNumReg->objectName(), L("NUMREG"), QString(), QStringLiteral("OUT"));
    const bool chosen = table::ShowLookUp(this, par, m_dm->DSSezionaliIVA, Caption(), UserName());
    grid->show();
    if (chosen)
        LoadRecord();
    return chosen;
}

bool TFormSezionali::AggiungiCentro()
{
    // The section id is taken from the lock key, so besides an enabled button the key must have
    // all its parts.
    if (!BtnAggCdr->isEnabled() || LockedKey().size() != 3)
        return false;
    table::TPar par;
    par.AddParam(QString(), L("NUMCDR"), QString(), QStringLiteral("OUT"));
    if (!table::ShowLookUp(this, par, m_dm->DSCentriResp, Caption(), UserName()))
        return false;
    // The look-up leaves the chosen centre as the current row of CfCentriResp, which is where its
    // number is read. If the call fails, nothing is refreshed.
    if (!Call<sf::fnCFSezIvaCDRIns>(StoredProc(),
            { .IDSEZIVA = sf::Integer::entered(LockedKey().at(1)),
                .NUMCDR = sf::Integer::entered(currentText(m_dm->CfCentriResp, "NUMCDR")) }))
        return false;
    table::RefreshKeepingPosition(m_dm->CISezionaliIVA);
    table::RefreshKeepingPosition(m_dm->CfCDRSezIVA);
    return true;
}

bool TFormSezionali::EliminaCentro()
{
    TDataSet* centres = m_dm->CfCDRSezIVA;
    // The section comes from the lock key and the centre from the current row of the section's
    // centres, so both must exist before the call.
    if (!BtnEliCdr->isEnabled() || LockedKey().size() != 3 || !centres->active() || centres->isEmpty())
        return false;
    if (!Call<sf::fnCFSezIvaCDRDel>(StoredProc(),
            { .IDSEZIVA = sf::Integer::entered(LockedKey().at(1)),
                .NUMCDR = sf::Integer::entered(currentText(centres, "NUMCDR")) }))
        return false;
    table::RefreshKeepingPosition(centres);
    return true;
}

// Runs a write while the rate itself is locked: it reads the rate's stamp, asks for the lock with
// it, calls write and releases. The result is that of write, or false if the lock was not
// obtained, in which case write is not called.
bool TFormSezionali::underRateLock(const QString& idAliq, const std::function<bool()>& write)
{
    // The stamp is read by a query of its own at this moment, because the one in an already opened
    // list may be older than the row.
    TCVOraQuery stamp(m_dm->CIAliquote->session(), L("SELECT TMSLOCK FROM CIALIQUOTE WHERE IDALIQ = :IDALIQ"));
    stamp.paramByName(L("IDALIQ")).setValue(idAliq.toLongLong());
    stamp.open();
    const QString read = stamp.isEmpty() ? QString() : stamp.fieldByName(L("TMSLOCK"))->asString().trimmed();
    stamp.close();
    // An empty stamp means that the rate no longer exists or carries none. There is then nothing
    // to lock with, and the user is told to refresh the data.
    if (read.isEmpty()) {
        ShowMsgDlg(Caption(), tr("Impossibile bloccare l'aliquota: aggiornare i dati e riprovare"), IconWarning, BtnOk);
        return false;
    }
    const sf::Integer rate = sf::Integer::entered(idAliq);
    // When the lock is refused the method leaves before the write, and there is no lock to
    // release.
    if (!Call<sf::fnCIAliquoteRLkDph>(StoredProc(), { .IDALIQ = rate, .TMSLOCK = read }))
        return false;
    // The outcome is kept in a variable so that the rate is released after a failed write as well
    // as after a successful one.
    const bool written = write();
    Call<sf::fnCIAliquoteRls>(StoredProc(), { .IDALIQ = rate });
    return written;
}

bool TFormSezionali::AggiungiAliquota()
{
    if (!BtnAggAliq->isEnabled() || LockedKey().size() != 3)
        return false;
    // a cancelled choice keeps the section as it is, locked
    if (!table::ShowLookUp(this, table::TPar(), m_dm->DSAliquote, Caption(), UserName()))
        return false;
    // Rate and section are copied before the write. The lambda refers to these locals, which is
    // valid because underRateLock calls it before returning.
    const QString idAliq = currentText(m_dm->CIAliquote, "IDALIQ");
    const QString section = LockedKey().at(1);
    const bool ok = underRateLock(idAliq, [&] {
        return Call<sf::fnCISezIvaAliqIns>(StoredProc(),
            { .IDSEZIVA = sf::Integer::entered(section), .IDALIQ = sf::Integer::entered(idAliq) })
            .has_value();
    });
    // Both lists are read again even when the write failed, so that the screen shows what the
    // database holds now.
    table::RefreshKeepingPosition(CiAlqPerSez);
    table::RefreshKeepingPosition(m_dm->CIAliquote);
    return ok;
}

bool TFormSezionali::EliminaAliquota()
{
    if (!BtnEliAliq->isEnabled() || !CiAlqPerSez->active() || CiAlqPerSez->isEmpty())
        return false;
    // Both ids come from the selected link row, so the deletion concerns exactly the pair shown in
    // the tree and does not need the lock key.
    const QString idAliq = currentText(CiAlqPerSez, "IDALIQ");
    const QString section = currentText(CiAlqPerSez, "IDSEZIVA");
    const bool ok = underRateLock(idAliq, [&] {
        return Call<sf::fnCISezIvaAliqDel>(StoredProc(),
            { .IDSEZIVA = sf::Integer::entered(section), .IDALIQ = sf::Integer::entered(idAliq) })
            .has_value();
    });
    table::RefreshKeepingPosition(CiAlqPerSez);
    return ok;
}

// Returns 0 without opening the dialog when no section is locked for modification, otherwise
// whatever the dialog returns.
int TFormSezionali::Prorata()
{
    if (!BtnProrata->isEnabled() || LockedKey().size() != 3)
        return 0;
    // the section in hand, whatever its code edit holds now
    return TFormDlgProRata::ShowForm(m_dm, LockedKey().at(1), table::ModeInserimento, this);
}

void TFormSezionali::UpdateControls()
{
    table::TFormTable::UpdateControls();
    // BtnEliAliq is the last widget that buildSectionPage creates, so once it is set all the
    // controls used below exist.
    if (!BtnEliAliq)
        return; // still building
    const bool read = Rights().read;
    const bool search = Mode() == table::ModeRicerca;
    const bool modify = Mode() == table::ModeModifica;
    // The modify right matters only when modifying. A user with the read right alone gets the
    // edits enabled during an insert, but not during a modification.
    const bool editing = read && !search && (!modify || Rights().modify);
    // Stricter than editing, because centres, rates and pro rata need a section that is already
    // stored and locked. During an insert these controls therefore stay off.
    const bool sectionInHand = read && modify && Rights().modify && ActivePage() == PageSezionali;
    EdtNumReg->setEnabled(read);
    EdtNumReg->IsInsert = Mode() == table::ModeInserimento;
    // while modifying a typed number is the register's new number, not a search
    EdtNumReg->EnabledValidation = !modify;
    for (QWidget* w : std::initializer_list<QWidget*>{RGAcqVen, RGTipoGest, EdtDescrReg, EdtCodSez, EdtDescrSez, CBRilIVA})
        w->setEnabled(editing);
    for (QWidget* w : std::initializer_list<QWidget*>{DBTreeCDR, BtnAggCdr, BtnEliCdr, BtnAggAliq, BtnEliAliq, BtnProrata})
        w->setEnabled(sectionInHand);
    // The self-invoice box needs a section relevant for VAT. The label and the X button inside it
    // also need a purchase register.
    GBAutofattura->setEnabled(sectionInHand && CBRilIVA->isChecked());
    const bool purchase = sectionInHand && CBRilIVA->isChecked() && PurchaseRegister();
    LblSezVen->setEnabled(purchase);
    BtnCancSezVen->setEnabled(purchase);
    // The grids are blocked while modifying so that the user cannot move the list away from the
    // locked row.
    GrdRegistri->setEnabled(!modify);
    GrdSezionali->setEnabled(!modify);
    // one page at a time is written: the other waits until the mode ends
    Pages->setTabEnabled(ActivePage() == PageRegistri ? PageSezionali : PageRegistri, search);
}

QString TFormSezionali::CloseQuestion() const { return tr("Annullare l'operazione in corso ?"); }

QList<QTableView*> TFormSezionali::StretchedGrids() const { return {GrdRegistri, GrdSezionali}; }

// CiAlqPerSez is the form's own query; the others belong to the data module and are closed here
// without being freed.
void TFormSezionali::CloseDataSets()
{
    m_dm->CIAliquote->close();
    CiAlqPerSez->close();
    m_dm->CISezionaliIVA->close();
    m_dm->CfCDRSezIVA->close();
    m_dm->CIRegIva->close();
    m_dm->CISezIVAVen->close();
    m_dm->CfCentriResp->close();
}

void TFormSezionali::showEvent(QShowEvent* event)
{
    TVatTableForm::showEvent(event);
    // A form shown again in the middle of an insert or a change keeps what was typed.
    if (Mode() == table::ModeRicerca)
        LoadRecord();
}

void TFormSezionali::setColumnTitles()
{
    const auto title = [](TDataSet* d, const char* field, const QString& text) {
        // A field the query does not return is skipped, so the titles can be set without checking
        // the columns first.
        if (TField* f = d->findField(L(field)))
            f->setDisplayLabel(text);
    };
    title(m_dm->CIRegIva, "NUMREG", tr("N°"));
    title(m_dm->CIRegIva, "ACQVEN", tr("Acquisto/Vendita"));
    title(m_dm->CIRegIva, "DESREG", tr("Descrizione"));
    title(m_dm->CIRegIva, "FLPERIODO", tr("Tipo Gestione"));
    title(m_dm->CISezionaliIVA, "CODAERARIA", tr("Codice"));
    title(m_dm->CISezionaliIVA, "FLRILIVA", tr("Rilevante Iva"));
    title(m_dm->CISezionaliIVA, "DESSEZ", tr("Descr. Sezionale"));
    // This title and the three after it are for fields that GrdSezionali does not show. The label
    // belongs to the field of the data set, not to one grid.
    title(m_dm->CISezionaliIVA, "IDSEZIVA", tr("Identificativo"));
    title(m_dm->CISezionaliIVA, "FLACQVEN", tr("Tipo registro"));
    title(m_dm->CISezionaliIVA, "DESREG", tr("Descr. registro"));
    title(m_dm->CISezionaliIVA, "IDSEZIVAAUTOF", tr("Sez. di vendita"));
}

void TFormSezionali::retranslateUi()
{
    table::TFormTable::retranslateUi();
    const auto items = [this](controls::TCVRadioGroup* group, const QString& title, const auto& captions) {
        // SetItems replaces the captions, so the value is saved and set again. A register on V
        // stays on V after a language change, and a group with no value yet takes the first, A or
        // M.
        const QString value = group->GetValue();
        QStringList texts;
        for (const char* c : captions)
            texts << tr(c);
        // Saved and restored rather than simply cleared, so that a loading already under way is
        // not ended early.
        const bool loading = m_loading;
        m_loading = true;
        group->setTitle(title);
        group->SetItems(texts);
        group->SetValue(value.isEmpty() ? group->Values.first() : value);
        m_loading = loading;
    };
    items(RGAcqVen, tr("Tipo registro"), kRegisterKinds);
    items(RGTipoGest, tr("Tipo gestione"), kPeriods);
    // each rate of a section: "Aliquota : 22 % - Descrizione : ..."
    DBTreeAliq->SetDataSource(DSAlqPerSez, {L("'") + tr("Aliquota :") + L("'"), L("ALIQ"), L("'%'"),
                                            L("'") + tr("- Descrizione :") + L("'"), L("DESIVA")});
    // The constructor calls this before Open, when the data sets are still closed. The titles and
    // the strip are then left to Open, and redone here only on later calls.
    if (m_dm->CIRegIva->active()) {
        setColumnTitles();
        CBSezVen->SetSelected({L("DESSEZ\t30\t") + tr("Sezionale"), L("CODAERARIA\t9\t") + tr("Cod."), L("DESREG\t30\t") + tr("Registro")});
        showRegisterStrip();
    }
}

} // namespace corvan::invoices
