/*
 * Maintains the withholding types and, for each type and year, a link to a revenue and an
 * expenditure chapter, their cost centres and a creditor. The type is the record of the table
 * form, while the link is stored by a call of its own, so Conferma makes two writes whose order
 * depends on the mode. The kind chosen in CBTipoRit decides which rates are shown and which are
 * forced before saving. Changing the year reopens the chapters and reloads the link. While code
 * fills the combos and edits, m_loading mutes their handlers.
 */
#include "withholding/FrmTipiRitenute.h"

#include "database/withholding/WithholdingTypeCalls.h"

#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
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
#include "creditors/FramCredDeb.h"
#include "invoices/DMIva.h"
#include "movements/MovementFormTools.h"
#include "withholding/FormParts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace corvan::withholding {

namespace {
QString L(const char* s) { return QString::fromLatin1(s); }
const QString kVat = QStringLiteral("pkIvaTabBase");

// The order must follow Kind: the combo's index is cast to it, and LoadRecord sets that index
// straight from FLTIPO. ApplyKind also relies on the first four entries being the kinds that have
// a tax code.
const char* const kKinds[] = {QT_TRANSLATE_NOOP("corvan::withholding::TFormTipiRitenute", "Erariali"),
                              QT_TRANSLATE_NOOP("corvan::withholding::TFormTipiRitenute", "I.N.P.S."),
                              QT_TRANSLATE_NOOP("corvan::withholding::TFormTipiRitenute", "Altre ( Regionale - Provinciale - Comunale )"),
                              QT_TRANSLATE_NOOP("corvan::withholding::TFormTipiRitenute", "Manuale"),
                              QT_TRANSLATE_NOOP("corvan::withholding::TFormTipiRitenute", "Split Payment/Reverse Charge Rilevante IVA"),
                              QT_TRANSLATE_NOOP("corvan::withholding::TFormTipiRitenute", "Split Payment NON Rilevante IVA")};

// The link of the type for the year, with the names of its creditor and cost centres.
const char* const kLinkSql =
    "SELECT l.IDTIPORIT, l.ESER, l.IDCAPENTRATA, l.IDCAPSPESA, l.IDCREDDEBS, l.CODCDCENTRATA, l.CODCDCSPESA, l.CODSES, l.TMSLOCK, "
    "c.DENOMINAZIONE, e.DESCDC AS DESCDCENTRATA, s.DESCDC AS DESCDCSPESA FROM CFTIPIRITCAPPEG l "
    "LEFT JOIN CFANAGRCREDDEB c ON c.IDCREDDEB = l.IDCREDDEBS LEFT JOIN CFCENTRIDICOSTORICAVO e ON e.CODCDC = l.CODCDCENTRATA "
    "LEFT JOIN CFCENTRIDICOSTORICAVO s ON s.CODCDC = l.CODCDCSPESA WHERE l.IDTIPORIT = :IDTIPORIT AND l.ESER = :ESER";
// The cost centres linked to a chapter of a side.
const char* const kCdcSql = "SELECT c.CODCDC AS ID, c.CODCDC, c.DESCDC, p.IDCAPITOLO FROM CFPEGPERCDC p JOIN CFCENTRIDICOSTORICAVO c "
                            "ON c.CODCDC = p.CODCDC WHERE p.IDCAPITOLO = :IDCAPITOLO AND c.CODCDC <> '0' ORDER BY c.CODCDC";
} // namespace

TFormTipiRitenute::TFormTipiRitenute(invoices::TDMIva* dm, QWidget* parent) : TVatTableForm(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FormTipiRitenute"));
    SetGridHiddenWhileFinding(true);
    TCVOraSession* session = dm->CfTipiRitenute->session();
    CFCapRit = new TCVOraQuery(session, L(kLinkSql), this);
    CFCapRit->setObjectName(QStringLiteral("CFCapRit"));
    // The same text is used for two queries because the revenue and the expenditure side each keep
    // their own chapter bound at the same time.
    CFCdcEntrata = new TCVOraQuery(session, L(kCdcSql), this);
    CFCdcEntrata->setMultiLanguageFields({L("DESCDC")});
    m_dsCdcE = new TDataSource(CFCdcEntrata, this);
    CFCdcSpese = new TCVOraQuery(session, L(kCdcSql), this);
    CFCdcSpese->setMultiLanguageFields({L("DESCDC")});
    m_dsCdcS = new TDataSource(CFCdcSpese, this);
    // The text is set on the module's query, but it is SetYear that binds the year and opens it.
    dm->CfCapitoliPeg->setSql(L("SELECT ID, IDCAPITOLO, ESER, APP, UEB, CAP, ART, DESANAGRCAP, CODCDR FROM VWFRMCAPPEGDES "
                                "WHERE ESER = :ESER ORDER BY APP, CAP, ART"));

    table::ApplyGridColours(DBGrid);
    auto* outer = new QVBoxLayout(EditPanel);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* group = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Tipo di ritenuta "), tr);
    outer->addWidget(group);
    auto* g = new QGridLayout(group);
    // The label takes its name from the widget it belongs to, EdtPercAss giving LblEdtPercAss, and
    // ApplyKind finds it again by that name. The widget must therefore have its object name before
    // this is called.
    const auto label = [&](QWidget* parent, const char* caption, QWidget* buddy) {
        auto* l = TrCaption(new QLabel(parent), caption, tr);
        l->setObjectName(QStringLiteral("Lbl") + buddy->objectName());
        l->setBuddy(buddy);
        return l;
    };
    const auto percentage = [&](const char* name) {
        auto* e = new controls::TCVCurrencyEdit(group);
        e->setObjectName(L(name));
        e->SetPercentage(true);
        e->SetMaxValue(100);
        return e;
    };
    EdtCodTipoRitenuta = invoices::CodeEdit(group, "EdtCodTipoRitenuta", QStringLiteral("999999999"));
    EdtDescrTipoRitenuta = invoices::DescriptionEdit(group, "EdtDescrTipoRitenuta");
    CBTipoRit = new QComboBox(group);
    CBTipoRit->setObjectName(QStringLiteral("CBTipoRit"));
    setKindItems();
    EdtCodTrib = new controls::TCVEdit(group);
    EdtCodTrib->setObjectName(QStringLiteral("EdtCodTrib"));
    EdtCodTrib->SetEditMask(QStringLiteral("9999"));
    DBLKDescrTipoRitenuta = new controls::TCVDBLookupCombo(group);
    DBLKDescrTipoRitenuta->setObjectName(QStringLiteral("DBLKDescrTipoRitenuta"));
    // The combo shows DESTRIB but its value is CODTRIB, which lets it and EdtCodTrib mirror each
    // other.
    DBLKDescrTipoRitenuta->SetLookupTable(dm->DSCodTributi);
    DBLKDescrTipoRitenuta->SetLookupField(L("CODTRIB"));
    DBLKDescrTipoRitenuta->SetSelected({L("DESTRIB\t60\t")});
    DBLKDescrTipoRitenuta->SetMultiLanguage(true);
    EdtQuadro = new controls::TCVEdit(group);
    EdtQuadro->setObjectName(QStringLiteral("EdtQuadro"));
    EdtQuadro->setMaxLength(4);
    EdtPercAss = percentage("EdtPercAss");
    EdtPercRit = percentage("EdtPercRit");
    EdtPercINPS = percentage("EdtPercINPS");
    EdtPercReg1 = percentage("EdtPercReg1");
    EdtPercProv1 = percentage("EdtPercProv1");
    EdtPercCom = percentage("EdtPercCom");

    g->addWidget(label(group, QT_TR_NOOP("Codice"), EdtCodTipoRitenuta), 0, 0);
    g->addWidget(EdtCodTipoRitenuta, 0, 1);
    g->addWidget(label(group, QT_TR_NOOP("Descrizione"), EdtDescrTipoRitenuta), 0, 2);
    g->addWidget(EdtDescrTipoRitenuta, 0, 3, 1, 3);
    g->addWidget(label(group, QT_TR_NOOP("Tipo"), CBTipoRit), 1, 0);
    g->addWidget(CBTipoRit, 1, 1, 1, 2);
    g->addWidget(label(group, QT_TR_NOOP("Tributo"), EdtCodTrib), 2, 0);
    g->addWidget(EdtCodTrib, 2, 1);
    g->addWidget(DBLKDescrTipoRitenuta, 2, 2, 1, 2);
    g->addWidget(label(group, QT_TR_NOOP("Quadro 770"), EdtQuadro), 2, 4);
    g->addWidget(EdtQuadro, 2, 5);
    const std::pair<const char*, controls::TCVCurrencyEdit*> rates[] = {
        {QT_TR_NOOP("Assoggettabile a ritenuta"), EdtPercAss}, {QT_TR_NOOP("Applicabile alla ritenuta"), EdtPercRit},
        {QT_TR_NOOP("Rilevante al calcolo INPS"), EdtPercINPS}, {QT_TR_NOOP("Regionale 1°"), EdtPercReg1},
        {QT_TR_NOOP("Provinciale"), EdtPercProv1},            {QT_TR_NOOP("Comunale"), EdtPercCom}};
    int i = 0;
    for (const auto& [caption, edit] : rates) {
        // Three label and edit pairs fill a row: the fifth rate, i = 4, lands in row 3 + 4 / 3 = 4
        // with its label in column 2 and its edit in column 3.
        g->addWidget(label(group, caption, edit), 3 + i / 3, (i % 3) * 2);
        g->addWidget(edit, 3 + i / 3, (i % 3) * 2 + 1);
        ++i;
    }
    g->setColumnStretch(3, 1);

    // the chapters of the year
    auto* links = TrCaption(new QGroupBox(EditPanel), QT_TR_NOOP(" Capitoli Collegati "), tr);
    outer->addWidget(links);
    auto* lg = new QGridLayout(links);
    DBLkEserRit = new QComboBox(links);
    DBLkEserRit->setObjectName(QStringLiteral("DBLkEserRit"));
    lg->addWidget(label(links, QT_TR_NOOP("Esercizio"), DBLkEserRit), 0, 0);
    lg->addWidget(DBLkEserRit, 0, 1);
    // Builds the line of one side and stores its widgets in that side's members. The id of the
    // chapter lives in a hidden edit, from which typedLink reads it, while the user sees the
    // label. The click handlers copy the revenue flag, since they run long after this lambda has
    // gone.
    const auto side = [&](int row, bool revenue) {
        auto* button = TrCaption(new QPushButton(links), revenue ? QT_TR_NOOP("Entrata") : QT_TR_NOOP("Spesa"), tr);
        button->setObjectName(revenue ? QStringLiteral("BtnEntrata") : QStringLiteral("BtnSpesa"));
        button->setAutoDefault(false);
        auto* id = new controls::TCVEdit(links);
        id->setObjectName(revenue ? QStringLiteral("EdtIDCapE") : QStringLiteral("EdtIDCapS"));
        id->hide();
        auto* chapter = new QLabel(links);
        chapter->setObjectName(revenue ? QStringLiteral("LblCapE") : QStringLiteral("LblCapS"));
        auto* cdcButton = TrCaption(new QPushButton(links), QT_TR_NOOP("C. di Costo"), tr);
        cdcButton->setObjectName(revenue ? QStringLiteral("BtnCdCEntrata") : QStringLiteral("BtnCdCSpese"));
        cdcButton->setAutoDefault(false);
        auto* cdc = new controls::TCVEdit(links);
        cdc->setObjectName(revenue ? QStringLiteral("EdtCdCEntrata") : QStringLiteral("EdtCdCSpese"));
        cdc->setMaxLength(4);
        cdc->setReadOnly(true);
        auto* cdcName = new QLabel(links);
        lg->addWidget(button, row, 0);
        lg->addWidget(chapter, row, 1, 1, 2);
        lg->addWidget(cdcButton, row, 3);
        lg->addWidget(cdc, row, 4);
        lg->addWidget(cdcName, row, 5);
        (revenue ? BtnEntrata : BtnSpesa) = button;
        (revenue ? EdtIDCapE : EdtIDCapS) = id;
        (revenue ? LblCapE : LblCapS) = chapter;
        (revenue ? BtnCdCEntrata : BtnCdCSpese) = cdcButton;
        (revenue ? EdtCdCEntrata : EdtCdCSpese) = cdc;
        (revenue ? LblDesCdCE : LblDesCdCS) = cdcName;
        connect(button, &QPushButton::clicked, this, [this, revenue] { chooseChapter(revenue); });
        connect(cdcButton, &QPushButton::clicked, this, [this, revenue] { chooseCostCentre(revenue); });
    };
    side(1, true);
    side(2, false);
    FrameCredDeb = new creditors::TFramCredDeb(links);
    FrameCredDeb->setObjectName(QStringLiteral("FrameCredDeb"));
    lg->addWidget(FrameCredDeb, 3, 0, 1, 6);
    lg->setColumnStretch(2, 1);
    auto* buttons = new QHBoxLayout;
    BtnScollega = TrCaption(new QPushButton(EditPanel), QT_TR_NOOP("Scollega"), tr);
    BtnScollega->setObjectName(QStringLiteral("BtnScollega"));
    // UpdateControls takes a null BtnDuplica as the sign that the form is still being built, so
    // whatever it enables or disables must be created before this button.
    BtnDuplica = TrCaption(new QPushButton(EditPanel), QT_TR_NOOP("Duplica Capitoli"), tr);
    BtnDuplica->setObjectName(QStringLiteral("BtnDuplica"));
    for (QPushButton* b : {BtnScollega, BtnDuplica}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    outer->addLayout(buttons);
    connect(BtnScollega, &QPushButton::clicked, this, [this] { Scollega(); });
    connect(BtnDuplica, &QPushButton::clicked, this, [this] { DuplicaCapitoli(); });
    // Changes made by code are ignored here; LoadRecord calls ApplyKind itself once the record is
    // in place.
    connect(CBTipoRit, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            ApplyKind();
    });
    // a code typed positions the combo; a description chosen writes its code
    connect(EdtCodTrib, &controls::TCVEdit::textChanged, this, [this](const QString& text) {
        if (!m_loading)
            DBLKDescrTipoRitenuta->SetLookupValue(text.trimmed());
    });
    // The two handlers answer each other. The comparison ends the round: once the code typed
    // equals the combo's value, the edit is not rewritten under the user's cursor.
    connect(DBLKDescrTipoRitenuta, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (!m_loading && DBLKDescrTipoRitenuta->LookupValue() != EdtCodTrib->GetText().trimmed())
            EdtCodTrib->SetText(DBLKDescrTipoRitenuta->LookupValue());
    });
    connect(DBLkEserRit, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            SetYear(Year());
    });

    SetEntity(kVat, QStringLiteral("CFTipiRitenute"));
    SetStoredProc(SharedProc());
    SetMainDataSet(dm->CfTipiRitenute);
    SetKeyColumns({L("IDTIPORIT")});
    SetEditsOnlyWhileEditing(true);
    AddField(EdtCodTipoRitenuta, L("IDTIPORIT"), table::FieldSearch).direction = QStringLiteral("OUT");
    DBGrid->SetColumns({L("IDTIPORIT"), L("DESTIPORIT"), L("DESTRIB"), L("QUADRO770"), L("PERCASS"), L("PERCRIT"), L("PERCINPS"),
                        L("PERCREG1"), L("PERCPROV1"), L("PERCCOM"), L("SPLIT")});
    DBGrid->SetColumnTitles({{"IDTIPORIT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cod.")},
                             {"DESTIPORIT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")},
                             {"DESTRIB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tributo")},
                             {"QUADRO770", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Quadro 770")},
                             {"PERCASS", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Assoggettabile")},
                             {"PERCRIT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Applicato")},
                             {"PERCINPS", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Rilevante INPS")},
                             {"PERCREG1", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Regionale 1°")},
                             {"PERCPROV1", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Provinciale")},
                             {"PERCCOM", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Comunale")},
                             {"SPLIT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Split")}});
    retranslateUi();
    forms::ApplySessionLanguage(this);
    UpdateControls();
}

// Detaches the module's data set while the form is still whole, so the base no longer holds it
// when its own destructor runs.
TFormTipiRitenute::~TFormTipiRitenute() { SetMainDataSet(nullptr); }

void TFormTipiRitenute::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    ShowModal<TFormTipiRitenute, invoices::TDMIva>(caption, user, rights);
}

void TFormTipiRitenute::Open()
{
    m_dm->CfCodTributi->open();
    m_dm->CfTipiRitenute->open();
    setColumnTitles();
    FrameCredDeb->SetSession(m_dm->CfTipiRitenute->session());
    FrameCredDeb->Inizializza(L("C"));
    // the creditor who receives what was withheld may be named later
    FrameCredDeb->EdtIdCredDeb->SetMandatory(false);
    FrameCredDeb->EdtDenominazione->SetMandatory(false);
    // the years of the management plan, the working year chosen
    m_loading = true;
    // Adding the first item to an empty combo selects it and raises currentIndexChanged; with
    // m_loading set this does not start SetYear on a year that nobody chose.
    DBLkEserRit->clear();
    QSqlQuery q(QSqlDatabase::database(m_dm->CfTipiRitenute->session()->connectionName()));
    q.exec(L("SELECT ESER FROM VWFRMESERPEG ORDER BY ESER"));
    while (q.next())
        DBLkEserRit->addItem(q.value(0).toString());
    m_loading = false;
    const int working = movements::form::WorkingYear().toInt();
    // The working year is taken if it is listed or if the list is empty, in which case SetYear
    // adds it. Otherwise the first year is used: with 2021 and 2022 listed and 2024 as working
    // year, the form opens on 2021.
    SetYear(DBLkEserRit->findText(QString::number(working)) >= 0 || DBLkEserRit->count() == 0 ? working : DBLkEserRit->itemText(0).toInt());
    UpdateControls();
}

int TFormTipiRitenute::Year() const { return DBLkEserRit->currentText().toInt(); }

// Selects the year, adding it to the combo if it is missing, and brings the rest of the form in
// line. The selection is made under m_loading because the combo's handler calls this same method.
// The chapters are reopened before the link is loaded, since SetChapter looks up the chapter's
// text among them.
void TFormTipiRitenute::SetYear(int year)
{
    m_loading = true;
    if (DBLkEserRit->findText(QString::number(year)) < 0)
        DBLkEserRit->addItem(QString::number(year));
    DBLkEserRit->setCurrentIndex(DBLkEserRit->findText(QString::number(year)));
    m_loading = false;
    TCVOraQuery* chapters = m_dm->CfCapitoliPeg;
    chapters->close();
    chapters->paramByName(L("ESER")).setValue(year);
    chapters->open();
    // While a record is being edited just the link is read again, so the description and the rates
    // already typed survive a change of year.
    if (Mode() == table::ModeRicerca)
        LoadRecord();
    else
        loadLink();
}

TFormTipiRitenute::Kind TFormTipiRitenute::kind() const
{
    const int i = CBTipoRit->currentIndex();
    return i < 0 ? Manuale : Kind(i);
}

// Changes visibility and no values; ForceRates is its counterpart for the values. With Inps, for
// instance, EdtPercINPS is the one rate left on view, while the split kinds show the first two
// rates and hide the tax code and the 770 field. With no kind chosen the rates are hidden but the
// tax fields stay.
void TFormTipiRitenute::ApplyKind()
{
    const int i = CBTipoRit->currentIndex();
    const auto show = [this](controls::TCVCurrencyEdit* e, bool on) {
        e->setVisible(on);
        if (QWidget* l = findChild<QLabel*>(QStringLiteral("Lbl") + e->objectName()))
            l->setVisible(on);
    };
    const bool none = i < 0;
    show(EdtPercAss, !none && (i == Erariali || i == SplitIva || i == SplitNoIva));
    show(EdtPercRit, !none && (i == Erariali || i == SplitIva || i == SplitNoIva));
    show(EdtPercINPS, !none && i == Inps);
    for (auto* e : {EdtPercReg1, EdtPercProv1, EdtPercCom})
        show(e, !none && i == Altre);
    const bool tax = none || i <= Manuale;
    for (QWidget* w : std::initializer_list<QWidget*>{EdtCodTrib, DBLKDescrTipoRitenuta, EdtQuadro})
        w->setVisible(tax);
    // Just these two have a label to hide with them: the description combo stands beside
    // EdtCodTrib without one of its own.
    for (const char* name : {"LblEdtCodTrib", "LblEdtQuadro"})
        if (QWidget* l = findChild<QLabel*>(L(name)))
            l->setVisible(tax);
}

// Gives the rates that do not belong to the kind their fixed values, so that a figure typed before
// the kind was changed is not saved unseen. If 20 was typed in EdtPercRit and the kind then became
// Inps, 100 is saved in EdtPercAss, 0 in EdtPercRit, and EdtPercINPS keeps what was typed. A new
// Kind needs a case here as well as in ApplyKind.
void TFormTipiRitenute::ForceRates()
{
    const int i = CBTipoRit->currentIndex();
    if (i < 0)
        return;
    const auto zero = [](std::initializer_list<controls::TCVCurrencyEdit*> edits) {
        for (auto* e : edits)
            e->SetValue4(0);
    };
    switch (Kind(i)) {
    case Erariali:
    case SplitIva:
    case SplitNoIva: zero({EdtPercINPS, EdtPercReg1, EdtPercProv1, EdtPercCom}); break;
    case Inps:
        // SetValue4 takes the value multiplied by Scale, so this is 100 per cent.
        EdtPercAss->SetValue4(100 * controls::TCVCurrencyEdit::Scale);
        zero({EdtPercRit, EdtPercReg1, EdtPercProv1, EdtPercCom});
        break;
    case Altre:
        EdtPercAss->SetValue4(100 * controls::TCVCurrencyEdit::Scale);
        zero({EdtPercRit, EdtPercINPS});
        break;
    case Manuale:
        EdtPercAss->SetValue4(100 * controls::TCVCurrencyEdit::Scale);
        zero({EdtPercRit, EdtPercINPS, EdtPercReg1, EdtPercProv1, EdtPercCom});
        break;
    }
}

// Copies the current row into the edits and then loads its link. During an insertion it does
// nothing, so that a move in the grid cannot overwrite what is being typed; with no row at all the
// edits are cleared.
void TFormTipiRitenute::LoadRecord()
{
    if (Mode() == table::ModeInserimento)
        return;
    TDataSet* types = m_dm->CfTipiRitenute;
    if (!types->active() || types->isEmpty()) {
        ClearEdits();
        return;
    }
    m_loading = true;
    CBTipoRit->setCurrentIndex(int(types->fieldByName(L("FLTIPO"))->asInteger()));
    EdtCodTipoRitenuta->SetText(table::Field(types, "IDTIPORIT"));
    EdtDescrTipoRitenuta->SetText(table::Field(types, "DESTIPORIT"));
    EdtCodTrib->SetText(table::Field(types, "CODTRIB"));
    // Set directly because the handler that normally follows EdtCodTrib is muted by m_loading.
    DBLKDescrTipoRitenuta->SetLookupValue(table::Field(types, "CODTRIB").trimmed());
    EdtQuadro->SetText(table::Field(types, "QUADRO770"));
    const std::pair<const char*, controls::TCVCurrencyEdit*> rates[] = {{"PERCASS", EdtPercAss},   {"PERCRIT", EdtPercRit},
                                                                        {"PERCINPS", EdtPercINPS}, {"PERCREG1", EdtPercReg1},
                                                                        {"PERCPROV1", EdtPercProv1}, {"PERCCOM", EdtPercCom}};
    for (const auto& [field, edit] : rates)
        edit->SetValue4(invoices::FieldValue4(types, field));
    m_loading = false;
    // The change of kind above was muted as well, so the fields are fitted to it here.
    ApplyKind();
    loadLink();
}

// Reads the link of the type for the chosen year and shows it. An insertion has no row of its own
// yet, so the code typed is used there, and the current row of the list in the other modes.
void TFormTipiRitenute::loadLink()
{
    CFCapRit->close();
    const QString type = Mode() == table::ModeInserimento ? EdtCodTipoRitenuta->GetText().trimmed()
                                                          : table::Field(m_dm->CfTipiRitenute, "IDTIPORIT");
    // A blank code is bound as -1, so that the query can still be opened and yields no link.
    CFCapRit->paramByName(L("IDTIPORIT")).setValue(type.isEmpty() ? QVariant(-1) : QVariant(type.toLongLong()));
    CFCapRit->paramByName(L("ESER")).setValue(Year());
    CFCapRit->open();
    // Stays empty if no row is found, and showLink then blanks the boxes instead of leaving the
    // link of the previous type or year on view.
    Link l;
    if (!CFCapRit->isEmpty())
        l = { table::Field(CFCapRit, "IDCAPENTRATA"), table::Field(CFCapRit, "IDCAPSPESA"),
            table::Field(CFCapRit, "IDCREDDEBS"), table::Field(CFCapRit, "CODCDCENTRATA"),
            table::Field(CFCapRit, "CODCDCSPESA") };
    showLink(l);
}

// The chapters have to be set first: SetChapter reopens the cost centres of its side, and the
// names are then looked up among them. A code that is not among the chapter's centres is still
// shown, without a name.
void TFormTipiRitenute::showLink(const Link& l)
{
    SetChapter(true, l.capE);
    SetChapter(false, l.capS);
    const auto centre = [](TCVOraQuery* q, controls::TCVEdit* edit, QLabel* name, const QString& code) {
        edit->SetText(code);
        QString text;
        if (!code.isEmpty() && q->active() && q->locate(L("CODCDC"), code))
            text = table::Field(q, "DESCDC");
        name->setText(text);
    };
    centre(CFCdcEntrata, EdtCdCEntrata, LblDesCdCE, l.cdcE);
    centre(CFCdcSpese, EdtCdCSpese, LblDesCdCS, l.cdcS);
    FrameCredDeb->EdtIdCredDeb->SetText(l.creditor);
    // Called by hand so that the frame takes up the creditor just written into its code edit.
    FrameCredDeb->EdtIdCredDebChange();
    UpdateControls();
}

// Puts a chapter on one side, or clears the side with a blank id, and reopens that side's cost
// centres for it. The label reads like "2024  100/2  Description", built from year, chapter,
// article and description. If the chapter is not among those of the open year the label stays
// blank, but the id is kept in the hidden edit and so is still saved.
void TFormTipiRitenute::SetChapter(bool revenue, const QString& id)
{
    controls::TCVEdit* edit = revenue ? EdtIDCapE : EdtIDCapS;
    QLabel* label = revenue ? LblCapE : LblCapS;
    TCVOraQuery* cdc = revenue ? CFCdcEntrata : CFCdcSpese;
    edit->SetText(id.trimmed());
    QString text;
    TCVOraQuery* chapters = m_dm->CfCapitoliPeg;
    if (!id.trimmed().isEmpty() && chapters->active() && chapters->locate(L("IDCAPITOLO"), id.trimmed().toLongLong()))
        text
            = QStringLiteral("%1  %2/%3  %4")
                  .arg(table::Field(chapters, "ESER"), table::Field(chapters, "CAP"),
                      table::Field(chapters, "ART"), table::ShownText(chapters->findField(L("DESANAGRCAP"))));
    label->setText(text);
    cdc->close();
    // Without a chapter -1 is bound, which opens the list of cost centres with nothing to offer.
    cdc->paramByName(L("IDCAPITOLO")).setValue(id.trimmed().isEmpty() ? QVariant(-1) : QVariant(id.trimmed().toLongLong()));
    cdc->open();
    // while the revenue chapter is filled the expenditure one is asked for
    EdtIDCapS->SetMandatory(!EdtIDCapE->GetText().trimmed().isEmpty());
    // The cost-centre buttons and the creditor frame depend on the ids just changed.
    UpdateControls();
}

// The look-up is held to the year shown and to one side, "E" for revenue or "S" for expenditure.
// The choice is then read from the current row of CfCapitoliPeg, the same query the look-up works
// on.
void TFormTipiRitenute::chooseChapter(bool revenue)
{
    table::TPar par;
    par.AddParam(QString(), L("APP"), revenue ? L("E") : L("S"), QStringLiteral("IN"), true);
    par.AddParam(QString(), L("ESER"), QString::number(Year()), QStringLiteral("IN"), true);
    if (table::ShowLookUp(this, par, m_dm->DSCapitoliPeg, Caption(), UserName()))
        SetChapter(revenue, table::Field(m_dm->CfCapitoliPeg, "IDCAPITOLO"));
}

// Offers the centres linked to the chapter of the side. The chapter's id is there to pass on,
// because UpdateControls enables the button just while its edit is filled.
void TFormTipiRitenute::chooseCostCentre(bool revenue)
{
    TCVOraQuery* q = revenue ? CFCdcEntrata : CFCdcSpese;
    table::TPar par;
    par.AddParam(QString(), L("IDCAPITOLO"), (revenue ? EdtIDCapE : EdtIDCapS)->GetText().trimmed(), QStringLiteral("IN"), true);
    if (table::ShowLookUp(this, par, revenue ? m_dsCdcE : m_dsCdcS, Caption(), UserName())) {
        (revenue ? EdtCdCEntrata : EdtCdCSpese)->SetText(table::Field(q, "CODCDC"));
        (revenue ? LblDesCdCE : LblDesCdCS)->setText(table::Field(q, "DESCDC"));
    }
}

// Empties the record but leaves the kind as it is, and starts from 100 per cent subject with the
// other rates at zero. The empty link passed at the end also clears chapters, centres and
// creditor.
void TFormTipiRitenute::ClearEdits()
{
    m_loading = true;
    for (controls::TCVEdit* e : {EdtCodTipoRitenuta, EdtDescrTipoRitenuta, EdtCodTrib, EdtQuadro})
        e->SetText(QString());
    DBLKDescrTipoRitenuta->SetLookupValue(QString());
    EdtPercAss->SetValue4(100 * controls::TCVCurrencyEdit::Scale);
    for (auto* e : {EdtPercRit, EdtPercINPS, EdtPercReg1, EdtPercProv1, EdtPercCom})
        e->SetValue4(0);
    m_loading = false;
    showLink({});
}

void TFormTipiRitenute::Inserimento()
{
    table::TFormTable::Inserimento();
    // the kind keeps its choice
    ApplyKind();
}

// The members are filled by position: revenue chapter, expenditure chapter, creditor, then the two
// cost centres. loadLink uses the same order, and both must change together if Link does.
TFormTipiRitenute::Link TFormTipiRitenute::typedLink() const
{
    return {EdtIDCapE->GetText().trimmed(), EdtIDCapS->GetText().trimmed(), FrameCredDeb->EdtIdCredDeb->GetText().trimmed(),
            EdtCdCEntrata->GetText().trimmed(), EdtCdCSpese->GetText().trimmed()};
}

// Stores the link of a type for the year shown in the combo, so the year must not change between
// reading the edits and this call. Scollega passes an empty Link to undo one. The result tells
// whether the call gave back a value.
bool TFormTipiRitenute::writeLink(const QString& type, const Link& l)
{
    return Call<sf::fnCFTipiRitCapPEG>(SharedProc(),
        { .IDTIPORIT = sf::Integer::entered(type),
            .ESER = Year(),
            .IDCAPENTRATA = sf::Integer::entered(l.capE),
            .IDCAPSPESA = sf::Integer::entered(l.capS),
            .IDCREDDEBS = l.creditor,
            .CODCDCENTRATA = l.cdcE,
            .CODCDCSPESA = l.cdcS })
        .has_value();
}

// Saves the type and its link as two separate writes. A modification writes the link first and the
// type second; an insertion has to go the other way round, because the link refers to the type by
// its code. A search is left to the base class.
bool TFormTipiRitenute::Conferma()
{
    if (Mode() == table::ModeRicerca)
        return table::TFormTable::Conferma();
    if (Mode() == table::ModeModifica && !Rights().modify)
        return false;
    if (!table::CheckMandatoryEdits(this))
        return false;
    // Must come before the base's Conferma, since writeArgs takes the rates from the edits.
    ForceRates();
    // Taken before either write, as a later reload of the record replaces what the edits hold.
    const Link link = typedLink();
    if (Mode() == table::ModeModifica) {
        // the link first: a refused one keeps the mode, the lock and what was typed
        if (!writeLink(key(), link))
            return false;
        if (!table::TFormTable::Conferma())
            return false;
        loadLink();
        return true;
    }
    // Kept aside because the edit may hold something else once the base has finished the
    // insertion.
    const QString code = EdtCodTipoRitenuta->GetText().trimmed();
    if (!table::TFormTable::Conferma())
        return false;
    if (!writeLink(code, link)) {
        // the type is saved: its modification goes on with the chapters as typed
        if (Modifica())
            showLink(link);
        return false;
    }
    loadLink();
    return true;
}

// Works during a modification alone and needs the right to delete. After the user agrees, an empty
// link is written for the year shown, the boxes are reloaded and the modification is ended; the
// type itself stays.
bool TFormTipiRitenute::Scollega()
{
    if (!Rights().del || Mode() != table::ModeModifica)
        return false;
    if (ShowMsgDlg(Caption(), tr(" L'eventuale collegamento ai capitoli verrà cancellato. Sicuri di voler continuare? "), IconWarning,
                   BtnSi | BtnNo) != ResultYes)
        return false;
    if (!writeLink(key(), {}))
        return false;
    loadLink();
    Abbandona();
    return true;
}

void TFormTipiRitenute::DuplicaCapitoli()
{
    // An announcement with a single button: the duplication follows whatever way the message is
    // closed. It concerns the year chosen in the combo, which need not be the working year.
    ShowMsgDlg(Caption(), tr("Saranno duplicate ove sia possibile le informazioni collegate a tutte le ritenute dell'esercizio %1.").arg(Year()),
               IconWarning, BtnOk);
    const bool done = Call<sf::CFTipiRitCapPEGDuplicaIns>(SharedProc(), { .ESER = Year() }).has_value();
    ShowMsgDlg(Caption(), done ? tr("Duplicazione completata correttamente.") : tr("Duplicazione non eseguita."),
               done ? IconInfo : IconWarning, BtnOk);
}

// The arguments go by position, so the order here has to match the procedure's. The kind is not
// among them as such: an Inps type is passed as the rates ForceRates left, 100, 0, the INPS rate,
// 0, 0 and 0, followed by split "0". SplitIva gives "1" and SplitNoIva "2".
QStringList TFormTipiRitenute::writeArgs(const QString& code) const
{
    const int i = CBTipoRit->currentIndex();
    const QString split = i == SplitIva ? L("1") : i == SplitNoIva ? L("2") : L("0");
    QStringList args{code, EdtDescrTipoRitenuta->GetText(), EdtCodTrib->GetText().trimmed(), EdtQuadro->GetText().trimmed()};
    for (auto* e : {EdtPercAss, EdtPercRit, EdtPercINPS, EdtPercReg1, EdtPercProv1, EdtPercCom})
        args << controls::TCVCurrencyEdit::PlainNumber(e->GetValue4());
    args << split << GetSessionCode();
    return args;
}

// Prefers the key that was locked over the edit, so that an update or a deletion goes to the row
// the user opened. The edit counts while nothing is locked.
QString TFormTipiRitenute::key() const { return LockedKey().isEmpty() ? EdtCodTipoRitenuta->GetText().trimmed() : LockedKey().first(); }

QStringList TFormTipiRitenute::InsArgs() const { return writeArgs(EdtCodTipoRitenuta->GetText().trimmed()); }
QStringList TFormTipiRitenute::UpdArgs() const { return writeArgs(key()); }
QStringList TFormTipiRitenute::DelArgs() const { return {key(), GetSessionCode()}; }

void TFormTipiRitenute::AfterInsert(const QStringList& args)
{
    // The first argument is the type's code, as writeArgs places it there, and the list is moved
    // to the new row by it.
    if (!args.isEmpty())
        m_dm->CfTipiRitenute->locate(L("IDTIPORIT"), args.first().toLongLong());
}

void TFormTipiRitenute::UpdateControls()
{
    table::TFormTable::UpdateControls();
    if (!BtnDuplica)
        return; // still building
    const bool read = Rights().read;
    const bool search = Mode() == table::ModeRicerca;
    const bool editing = read && !search;
    for (QWidget* w : std::initializer_list<QWidget*>{CBTipoRit, EdtDescrTipoRitenuta, EdtCodTrib, DBLKDescrTipoRitenuta, EdtQuadro,
                                                      EdtPercAss, EdtPercRit, EdtPercINPS, EdtPercReg1, EdtPercProv1, EdtPercCom,
                                                      BtnEntrata, BtnSpesa, FrameCredDeb})
        w->setEnabled(editing);
    // The code is the key of the type and can be typed just while the type is being created.
    EdtCodTipoRitenuta->setEnabled(read && Mode() == table::ModeInserimento);
    EdtCodTipoRitenuta->IsInsert = Mode() == table::ModeInserimento;
    BtnCdCEntrata->setEnabled(editing && !EdtIDCapE->GetText().trimmed().isEmpty());
    BtnCdCSpese->setEnabled(editing && !EdtIDCapS->GetText().trimmed().isEmpty());
    // Narrows what the loop above has enabled, so it must stay after it: the creditor can be named
    // once there is an expenditure chapter.
    FrameCredDeb->setEnabled(editing && !EdtIDCapS->GetText().trimmed().isEmpty());
    // The duplication acts on the whole year and not on one type, so it is offered while no record
    // is being edited.
    BtnDuplica->setEnabled(read && search);
    BtnScollega->setEnabled(Rights().del && Mode() == table::ModeModifica);
    DBLkEserRit->setEnabled(read);
    // Held still during a modification, so that the current row remains the one being modified.
    DBGrid->setEnabled(Mode() != table::ModeModifica);
}

QString TFormTipiRitenute::CloseQuestion() const { return tr(" Annullare l'operazione in corso ?"); }

QList<QTableView*> TFormTipiRitenute::StretchedGrids() const { return {DBGrid}; }

// Closes what Open and SetYear opened in the data module, the form's own three queries and the
// creditor frame.
void TFormTipiRitenute::CloseDataSets()
{
    CFCapRit->close();
    CFCdcEntrata->close();
    CFCdcSpese->close();
    m_dm->CfCodTributi->close();
    m_dm->CfTipiRitenute->close();
    m_dm->CfCapitoliPeg->close();
    FrameCredDeb->Chiudi();
}

// The columns of the types as the list and the find form show them.
void TFormTipiRitenute::setColumnTitles()
{
    const std::pair<const char*, const char*> titles[] = {
        {"IDTIPORIT", QT_TR_NOOP("Cod.")},          {"CODTIPORIT", QT_TR_NOOP("Codice")},        {"DESTIPORIT", QT_TR_NOOP("Descrizione")},
        {"DESTRIB", QT_TR_NOOP("Tributo")},         {"CODTRIB", QT_TR_NOOP("Codice tributo")},   {"QUADRO770", QT_TR_NOOP("Quadro 770")},
        {"PERCASS", QT_TR_NOOP("Assoggettabile")},  {"PERCRIT", QT_TR_NOOP("Applicato")},        {"PERCINPS", QT_TR_NOOP("Rilevante INPS")},
        {"PERCREG1", QT_TR_NOOP("Regionale 1°")},   {"PERCPROV1", QT_TR_NOOP("Provinciale")},    {"PERCCOM", QT_TR_NOOP("Comunale")},
        {"SPLIT", QT_TR_NOOP("Split")},             {"FLTIPO", QT_TR_NOOP("Tipo")},              {"ID", QT_TR_NOOP("Cod.")}};
    // A column that the data set does not have is passed over, so the list may name more columns
    // than the query returns.
    for (const auto& [field, title] : titles)
        if (TField* f = m_dm->CfTipiRitenute->findField(L(field)))
            f->setDisplayLabel(tr(title));
}

// Rebuilds the items in the current language and puts the choice back. Restoring the index also
// matters on the first call: adding items to the empty combo selects the first one, and setting -1
// again leaves the kind unchosen. Since m_loading is cleared at the end, this must not be called
// from a stretch that still relies on it.
void TFormTipiRitenute::setKindItems()
{
    const int i = CBTipoRit->currentIndex();
    m_loading = true;
    CBTipoRit->clear();
    for (const char* k : kKinds)
        CBTipoRit->addItem(tr(k));
    CBTipoRit->setCurrentIndex(i);
    m_loading = false;
}

void TFormTipiRitenute::retranslateUi()
{
    table::TFormTable::retranslateUi();
    // The items of the combo are plain texts and have to be translated again by hand. The test
    // covers a call that comes before the combo is created.
    if (CBTipoRit)
        setKindItems();
    if (m_dm->CfTipiRitenute->active())
        setColumnTitles();
}

} // namespace corvan::withholding
