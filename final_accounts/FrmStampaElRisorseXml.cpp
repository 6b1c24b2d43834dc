/*
 * Shows the resource list of a year, lets single rows be corrected, and previews, saves or
 * validates its XML certificate. The dialog has two pages: the first picks the year and can
 * rebuild the list, the second shows the rows. Moving forward opens the list and makes a server
 * call for the year and session; only if that succeeds is the year kept in m_lockedYear, which the
 * updates and the certificate then use. Rilascia makes the matching call when the user goes back
 * or closes. m_mode separates browsing from editing, and the buttons, the grid and the row fields
 * all follow it.
 */
#include "final_accounts/FrmStampaElRisorseXml.h"

#include "budget/preparation/FrQuadroConsuntivo.h"
#include "budget/structure/DMTabBase.h"
#include "values/Amount.h"
#include "base/MsgDlg.h"
#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FormTable.h"
#include "core/controls/CVStatusBar.h"
#include "core/table/Permissions.h"
#include "core/table/RightsPanel.h"
#include "final_accounts/DMConsuntivo.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvan::final_accounts {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The two modes of the dialog. While browsing, the fields follow the current row; while editing,
// the grid is disabled and the fields belong to the user until he confirms or cancels.
const QString kRicerca = QStringLiteral("RICERCA");
const QString kModifica = QStringLiteral("MODIFICA");

// The grid's columns in display order, used both when the grid is built and when the list is
// opened. The widths in ApriElenco are given in this same order, seven for seven.
QStringList GridColumns() { return {QStringLiteral("DES"), QStringLiteral("TIPO"), QStringLiteral("IMPBIL"), QStringLiteral("IMPRISC"), QStringLiteral("IMPRIP"), QStringLiteral("IMPACC"), QStringLiteral("IMPMAGGMIN")}; }

// An amount field with two decimals. The object name is set here, so the callers only keep the
// pointer.
controls::TCVCurrencyEdit* Money(QWidget* parent, const char* name)
{
    auto* e = new controls::TCVCurrencyEdit(parent);
    e->setObjectName(L(name));
    e->SetDecimals(2);
    e->setMinimumWidth(120);
    return e;
}

} // namespace

// Describes the certificate for the kind of body. " c " is trimmed and raised to "C" and gives the
// stem celencorisorse in folder xmlc; any other kind gives pelencorisorse in xmlp. The kind "CM"
// would fall into the second case too, so certificate() turns it away before coming here.
print::XmlCertificate ResourceListCertificate(const QString& kindOfBody)
{
    const bool commune = kindOfBody.trimmed().toUpper() == QLatin1String("C");
    print::XmlCertificate c;
    c.root = L("ElencoRisorse");
    c.stem = commune ? L("celencorisorse") : L("pelencorisorse");
    c.folder = commune ? L("xmlc") : L("xmlp");
    // the program's own schema, written from the list's rows: no published one is at hand
    c.schema = L("elencorisorse");
    // The lines come in document order: declaration, comments, stylesheet, root tag, version,
    // cover. The stylesheet takes its name from the stem, so for "C" the reference is
    // celencorisorse.xsl, and the stem must be set before this point.
    c.head << L("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") << L("<!-- Rendiconto -->") << L("<!-- Elenco delle risorse -->")
           << L("<!-- Copertina dalle personalizzazioni, righe dall'elenco dell'esercizio -->")
           << L("<?xml-stylesheet type=\"text/xsl\" href=\"%1.xsl\"?>").arg(c.stem) << print::RootStartTag(c.root, c.stem)
           << L("\t<Versione schemaVersion=\"1.0\"/>") << print::CoverTemplate();
    return c;
}

// Builds both pages, the navigation row and the list's query, all owned by the dialog through Qt
// parents. The query is only defined here; ApriElenco sets the year and opens it. The signals are
// connected once the widgets exist, and the final SetMode puts the buttons in their browsing
// state.
TFormStampaElRisorseXml::TFormStampaElRisorseXml(TDMConsuntivo* dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(L("FormStampaElRisorseXml"));
    // no border icons: "Chiudi" is the way out
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    CFStampaConsEVE = new TCVOraQuery(m_dm->Session(), L("SELECT * FROM VWFRMCFSTAMPACONSEVE WHERE ESER = :ESER ORDER BY CODTIT, CODCAT, CODVOCE, ORD"), this);
    CFStampaConsEVE->setObjectName(L("CFStampaConsEVE"));
    CFStampaConsEVE->setKeyFields(L("ID"));
    CFStampaConsEVE->setMultiLanguageFields({L("DES")});
    // These five are declared as amounts, and MostraRiga then reads the values as whole cents. A
    // column missing here would not agree with that reading.
    for (const char* c : {"IMPBIL", "IMPRISC", "IMPRIP", "IMPACC", "IMPMAGGMIN"})
        CFStampaConsEVE->setColumnType(L(c), FieldType::Amount);
    m_source = new TDataSource(CFStampaConsEVE, this);

    auto* root = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    root->addLayout(body, 1);
    auto* side = new QVBoxLayout;
    m_heading = new QLabel(this);
    m_heading->setObjectName(L("LblTitolo"));
    QFont big = m_heading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    m_heading->setFont(big);
    side->addWidget(m_heading);
    Image = new QLabel(this);
    Image->setObjectName(L("Image"));
    // The picture is optional: when the file is not found or cannot be loaded, the label is hidden
    // so that it leaves no gap.
    const QString file = print::FindProgramFile(L("Immagini/AutoComposLittle.jpg"));
    const QPixmap picture(file);
    if (!file.isEmpty() && !picture.isNull())
        Image->setPixmap(picture);
    else
        Image->hide();
    side->addWidget(Image);
    side->addStretch(1);
    body->addLayout(side);

    WizardPages = new QStackedWidget(this);
    WizardPages->setObjectName(L("WizardPages"));
    body->addWidget(WizardPages, 1);

    auto* first = new QWidget;
    auto* p1 = new QVBoxLayout(first);
    m_subHeading = new QLabel(first);
    m_subHeading->setObjectName(L("LblAnnoRif"));
    p1->addWidget(m_subHeading);
    EdtAnno = new controls::TCVDBLookupCombo(first);
    EdtAnno->setObjectName(L("EdtAnno"));
    EdtAnno->SetLookupTable(m_dm->DSQAnniGenerati);
    EdtAnno->SetLookupField(L("ESER"));
    m_subHeading->setBuddy(EdtAnno);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(EdtAnno);
    yearRow->addStretch(1);
    auto* lang = new forms::TFrmFramLang(first);
    lang->setObjectName(L("FrmFramLang1"));
    yearRow->addWidget(lang);
    p1->addLayout(yearRow);
    FrQuadroConsuntivo = new budget::TFrQuadroConsuntivo(first);
    FrQuadroConsuntivo->setObjectName(L("FrQuadroConsuntivo"));
    p1->addWidget(FrQuadroConsuntivo);
    btnEsegui = new QPushButton(first);
    btnEsegui->setObjectName(L("btnEsegui"));
    btnEsegui->setAutoDefault(false);
    auto* runRow = new QHBoxLayout;
    runRow->addWidget(btnEsegui);
    runRow->addStretch(1);
    p1->addLayout(runRow);
    p1->addStretch(1);
    WizardPages->addWidget(first);

    auto* second = new QWidget;
    auto* p2 = new QVBoxLayout(second);
    auto* tools = new QHBoxLayout;
    LblAnno = new QLabel(second);
    LblAnno->setObjectName(L("LblAnno"));
    tools->addWidget(LblAnno);
    tools->addStretch(1);
    // Creates the button, stores it in the member passed by reference and returns it, so that it
    // can be placed in a layout in the same statement. Without auto-default, a focused button does
    // not take over the Enter key from BtnNext, which is the dialog's default.
    const auto button = [](QWidget* parent, QPushButton*& b, const char* name) {
        b = new QPushButton(parent);
        b->setObjectName(L(name));
        b->setAutoDefault(false);
        return b;
    };
    tools->addWidget(button(second, BtnAnteprimaXml, "BtnAnteprimaXml"));
    tools->addWidget(button(second, BrtnSalvaXml, "BrtnSalvaXml"));
    tools->addWidget(button(second, BtnValidaXml, "BtnValidaXml"));
    p2->addLayout(tools);
    DBGridElRisorse = new controls::TCVwwDBGrid(second);
    DBGridElRisorse->setObjectName(L("DBGridElRisorse"));
    DBGridElRisorse->SetDataSource(m_source);
    DBGridElRisorse->SetColumns(GridColumns());
    DBGridElRisorse->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridElRisorse->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // the list keeps the order of the account: no sorting by title
    DBGridElRisorse->horizontalHeader()->setSectionsClickable(false);
    DBGridElRisorse->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // odd records on the list's colour, even ones white; the selected cell blue on light cyan
    DBGridElRisorse->setAlternatingRowColors(true);
    DBGridElRisorse->setStyleSheet(L("QTableView { background: #E7DBC6; alternate-background-color: white; "
                                     "selection-color: blue; selection-background-color: #CEFFFF; }"));
    p2->addWidget(DBGridElRisorse, 1);
    auto* edit = new QGridLayout;
    // Puts a label above its field and records the label in m_editLabels. The order of the calls
    // counts, because retranslateUi gives the captions by position.
    const auto labelled = [&](int column, QWidget* w) {
        auto* l = new QLabel(second);
        l->setBuddy(w);
        m_editLabels << l;
        edit->addWidget(l, 0, column);
        edit->addWidget(w, 1, column);
    };
    labelled(0, EdtResidui = Money(second, "EdtResidui"));
    labelled(1, EdtContoTes = Money(second, "EdtContoTes"));
    labelled(2, EdtAccertamenti = Money(second, "EdtAccertamenti"));
    ChkFlEsternaliz = new QCheckBox(second);
    ChkFlEsternaliz->setObjectName(L("ChkFlEsternaliz"));
    // Hidden until MostraRiga finds a row to which the flag applies. FlagOfRow reads this hidden
    // state, so the check box must not be shown or hidden for other reasons.
    ChkFlEsternaliz->hide();
    edit->addWidget(ChkFlEsternaliz, 1, 3);
    edit->setColumnStretch(4, 1);
    auto* editButtons = new QHBoxLayout;
    editButtons->addWidget(button(second, BtnModifica, "BtnModifica"));
    editButtons->addWidget(button(second, BtnAnnullaMod, "BtnAnnullaMod"));
    editButtons->addWidget(button(second, BtnConfermaMod, "BtnConfermaMod"));
    editButtons->addStretch(1);
    p2->addLayout(edit);
    p2->addLayout(editButtons);
    WizardPages->addWidget(second);

    auto* nav = new QHBoxLayout;
    nav->addWidget(button(this, BtnInfo, "BtnInfo"));
    nav->addStretch(1);
    nav->addWidget(button(this, BtnPrior, "BtnPrior"));
    nav->addWidget(button(this, BtnNext, "BtnNext"));
    nav->addWidget(button(this, BtnFine, "BtnFine"));
    BtnNext->setDefault(true);
    root->addLayout(nav);
    StatusBar = table::NewRightsStatusBar(this, { .modePanel = {} }, L("StatusBar"));
    root->addWidget(StatusBar);

    connect(btnEsegui, &QPushButton::clicked, this, [this] { BtnEseguiClick(); });
    connect(BtnNext, &QPushButton::clicked, this, [this] { BtnNextClick(); });
    connect(BtnPrior, &QPushButton::clicked, this, &TFormStampaElRisorseXml::BtnPriorClick);
    // The close button goes through reject(), which ends in done(), so unconfirmed changes are
    // asked about and the year is released on this way out as well.
    connect(BtnFine, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnModifica, &QPushButton::clicked, this, [this] { BtnModificaClick(); });
    // A double click edits the row only where the button would allow it, so rights and changeable
    // rows count here too.
    connect(DBGridElRisorse, &QAbstractItemView::doubleClicked, this, [this] {
        if (BtnModifica->isEnabled())
            BtnModificaClick();
    });
    connect(BtnAnnullaMod, &QPushButton::clicked, this, [this] { BtnAnnullaModClick(); });
    connect(BtnConfermaMod, &QPushButton::clicked, this, [this] { BtnConfermaModClick(); });
    connect(BtnAnteprimaXml, &QPushButton::clicked, this, [this] { AnteprimaXml(); });
    connect(BrtnSalvaXml, &QPushButton::clicked, this, [this] { SalvaXml(); });
    connect(BtnValidaXml, &QPushButton::clicked, this, [this] { ValidaXml(); });
    // The fields follow the current row only while browsing. During an edit a refresh may move the
    // cursor, and without this test it would write the stored values over what the user typed.
    connect(CFStampaConsEVE, &TDataSet::afterScroll, this, [this] {
        if (m_mode == kRicerca)
            MostraRiga();
    });
    retranslateUi();
    SetMode(kRicerca);
    // the list's seven columns whole on a small office screen
    resize(1180, 640);
}

TFormStampaElRisorseXml::~TFormStampaElRisorseXml() = default;

// The module comes first so that it outlives the dialog. Setup must run before exec(), because the
// rights it stores decide whether rows can be changed.
void TFormStampaElRisorseXml::ShowForm(const QString& caption, const QString& user, const QString& rights)
{
    TDMConsuntivo dm;
    TFormStampaElRisorseXml form(&dm);
    form.Setup(caption, user, rights);
    form.exec();
}

void TFormStampaElRisorseXml::Setup(const QString& caption, const QString& user, const QString& rights)
{
    m_caption = caption;
    m_rights = rights;
    setWindowTitle(caption);
    table::ShowRightsAndUser(StatusBar, rights, user, table::UserBlanks::One);
}

// Runs at construction and again at each change of language, so it sets texts only and does not
// touch the mode or the page.
void TFormStampaElRisorseXml::retranslateUi()
{
    m_heading->setText(tr("Elenco Risorse"));
    m_subHeading->setText(tr("Anno di riferimento"));
    btnEsegui->setText(tr("Rigenera elenco risorse "));
    BtnAnteprimaXml->setText(tr("Anteprima Xml"));
    BrtnSalvaXml->setText(tr("Salva Xml su file"));
    BtnValidaXml->setText(tr("Valida Xml"));
    // One caption for each label in m_editLabels, in the order in which the constructor created
    // them. A fourth labelled field would need a fourth caption, since the loop runs over the
    // labels and not over this array.
    const char* const captions[] = {QT_TR_NOOP("Res.cons. e stanz."), QT_TR_NOOP("Conto del tesoriere"), QT_TR_NOOP("Accertamenti")};
    for (int i = 0; i < m_editLabels.size(); ++i)
        m_editLabels.at(i)->setText(tr(captions[i]));
    ChkFlEsternaliz->setText(tr("Servizio Esternalizzato"));
    BtnModifica->setText(tr("Modifica"));
    BtnAnnullaMod->setText(tr("Annulla"));
    BtnAnnullaMod->setToolTip(tr("Annulla le ultime modifiche"));
    BtnConfermaMod->setText(tr("Conferma"));
    BtnConfermaMod->setToolTip(tr("Conferma le modifiche effettuate"));
    BtnPrior->setText(tr("< &Indietro"));
    BtnNext->setText(tr("&Avanti >"));
    BtnFine->setText(tr("&Chiudi"));
    BtnInfo->setText(tr("I&nformazioni"));
    // two title lines: the group above its column
    DBGridElRisorse->SetColumnTitles({{"DES", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione")},
                                      {"TIPO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Tipo")},
                                      {"IMPBIL", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Residui conservati e \nstanziamenti definitivi\ndi bilancio")},
                                      {"IMPRISC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Conto del tesoriere\n\nRiscossioni")},
                                      {"IMPRIP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Determinazione dei resiudi\nResidui da\nriportare")},
                                      {"IMPACC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "\n\nAccertamenti")},
                                      {"IMPMAGGMIN", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "\nMaggiori o minori\nentrate")}});
    // The year's label has a meaning on the second page only, where m_lockedYear is filled.
    if (Page() == 1)
        LblAnno->setText(tr("Anno : ") + m_lockedYear);
}

void TFormStampaElRisorseXml::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
}

// Loads the years and the options at the first showing only. The year proposed is the option
// ESERCORSO, or an empty one when the option is missing.
void TFormStampaElRisorseXml::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    m_dm->QueryAnniGenerati->close();
    m_dm->QueryAnniGenerati->open();
    EdtAnno->SetLookupValue(print::PrintOptions().option(L("ESERCORSO")).value_or(QString()).trimmed());
    // Kept in capitals and without blanks, because the tests for "CM" here and in certificate()
    // compare it exactly.
    m_kind = print::GetSiglaTipoEnte(print::PrintOptions()).trimmed().toUpper();
    SetMode(kRicerca);
    FrQuadroConsuntivo->MostraStatoConsuntivo();
    // a mountain community has no list certificate
    for (QPushButton* b : {BtnAnteprimaXml, BrtnSalvaXml, BtnValidaXml})
        b->setEnabled(m_kind != QLatin1String("CM"));
    forms::HideWaitFrame();
}

QString TFormStampaElRisorseXml::Year() const { return EdtAnno->LookupValue().trimmed(); }
int TFormStampaElRisorseXml::Page() const { return WizardPages->currentIndex(); }

// The one place where the mode changes. The fields and the two edit buttons are enabled together
// with the editing mode and the grid with the browsing one, so the current row cannot be changed
// by a click in the grid between the start of an edit and its confirmation.
void TFormStampaElRisorseXml::SetMode(const QString& mode)
{
    m_mode = mode;
    const bool editing = mode == kModifica;
    for (QWidget* w : {static_cast<QWidget*>(EdtResidui), static_cast<QWidget*>(EdtContoTes), static_cast<QWidget*>(EdtAccertamenti),
                       static_cast<QWidget*>(ChkFlEsternaliz)})
        w->setEnabled(editing);
    DBGridElRisorse->setEnabled(!editing);
    BtnAnnullaMod->setEnabled(editing);
    BtnConfermaMod->setEnabled(editing);
    AggiornaPulsanti();
}

// Works out the buttons from page, mode, row and rights. It has to be called after any of these
// changes, as it stores nothing itself.
void TFormStampaElRisorseXml::AggiornaPulsanti()
{
    // Both directions are closed while editing, so the year cannot be released under an open
    // change.
    BtnPrior->setEnabled(Page() != 0 && m_mode == kRicerca);
    BtnNext->setEnabled(Page() != 1 && m_mode == kRicerca);
    const bool changeable = CFStampaConsEVE->active() && !CFStampaConsEVE->isEmpty() &&
                            CFStampaConsEVE->fieldValue(L("MODIFICABILE")).toString() == QLatin1String("S");
    // The third character of the rights must be "1": "001" allows changes and "110" does not. A
    // shorter text gives an empty piece and so no changes.
    BtnModifica->setEnabled(m_mode == kRicerca && changeable && m_rights.mid(2, 1) == QLatin1String("1"));
}

// Copies the current row into the fields. With a closed or empty list it hides the check box and
// only updates the buttons, so it can be called at any moment.
void TFormStampaElRisorseXml::MostraRiga()
{
    if (!CFStampaConsEVE->active() || CFStampaConsEVE->isEmpty()) {
        ChkFlEsternaliz->hide();
        AggiornaPulsanti();
        return;
    }
    const QString flag = CFStampaConsEVE->fieldValue(L("FLESTERNALIZ")).toString();
    // "I" means that the flag does not apply to the row and hides the check box; "S" ticks it and
    // other values leave it clear. FlagOfRow turns the same states back into letters.
    ChkFlEsternaliz->setVisible(flag != QLatin1String("I"));
    ChkFlEsternaliz->setChecked(flag == QLatin1String("S"));
    // The data set gives whole cents, so 123456 is shown as 1234.56.
    EdtResidui->SetAmount(Amount::fromCents(CFStampaConsEVE->fieldValue(L("IMPBIL")).toLongLong()));
    EdtContoTes->SetAmount(Amount::fromCents(CFStampaConsEVE->fieldValue(L("IMPRISC")).toLongLong()));
    EdtAccertamenti->SetAmount(Amount::fromCents(CFStampaConsEVE->fieldValue(L("IMPACC")).toLongLong()));
    AggiornaPulsanti();
}

// Opens the list for the year chosen in the combo. It is closed first because it may still be open
// from an earlier visit to the second page, which BtnPriorClick does not close.
void TFormStampaElRisorseXml::ApriElenco()
{
    CFStampaConsEVE->close();
    CFStampaConsEVE->paramByName(L("ESER")).setAsInteger(Year().toLongLong());
    CFStampaConsEVE->open();
    // widths in characters once the fields are known: each title's longer line whole
    DBGridElRisorse->SetColumns(GridColumns(), {22, 3, 15, 11, 13, 9, 13});
}

// Rebuilds the year's list on the server. It returns false without a year or when the call fails,
// and in both cases the message of success is not shown.
bool TFormStampaElRisorseXml::BtnEseguiClick()
{
    if (Year().isEmpty())
        return false;
    QStringList args{Year()};
    if (!CallStoredFunction(budget::BudgetProc(), L("pkStampeChiusura"), L("fnPrnConsEVE"), args))
        return false;
    // The list can be open here after a return from the second page. Then its rows are read again;
    // when it is closed, ApriElenco will read them anyway.
    if (CFStampaConsEVE->active())
        table::RefreshKeep(CFStampaConsEVE, windowTitle());
    ShowMsgDlg(windowTitle(), tr(" Elenco reimpostato "), IconWarning, BtnOk);
    return true;
}

// Goes from the first page to the second. Each check that fails returns false and leaves the user
// on the first page: no year, no rows, or a server call for the year and session that is refused.
bool TFormStampaElRisorseXml::BtnNextClick()
{
    if (Page() != 0 || m_mode != kRicerca || Year().isEmpty())
        return false;
    // The rows are opened before the server call, so a year without data is refused without making
    // it.
    ApriElenco();
    if (CFStampaConsEVE->isEmpty()) {
        ShowMsgDlg(windowTitle(), tr(" Dati non presenti "), IconWarning, BtnOk);
        return false;
    }
    QStringList args{Year(), GetSessionCode(), QString(), QString()};
    if (!CallStoredFunction(budget::BudgetProc(), L("pkStampeChiusura"), L("fnCFStampaConsEVERLkDph"), args))
        return false;
    // Set only now that the call has succeeded. From here on the combo's value no longer counts:
    // updates, certificate and release use this year.
    m_lockedYear = Year();
    WizardPages->setCurrentIndex(1);
    LblAnno->setText(tr("Anno : ") + m_lockedYear);
    CFStampaConsEVE->first();
    // Called directly, so that the first row is shown even if first() finds the cursor already
    // there. It also refreshes the buttons for the new page.
    MostraRiga();
    return true;
}

// Ends the hold on the year for this session. Without a locked year it falls back on the one in
// the combo, so closing from the first page makes the call too. Its answer is not looked at, and
// m_lockedYear is emptied either way.
void TFormStampaElRisorseXml::Rilascia()
{
    const QString year = m_lockedYear.isEmpty() ? Year() : m_lockedYear;
    if (year.isEmpty())
        return;
    QStringList args{year, GetSessionCode()};
    CallStoredFunction(budget::BudgetProc(), L("pkStampeChiusura"), L("fnCFStampaConsEVERls"), args);
    m_lockedYear.clear();
}

void TFormStampaElRisorseXml::BtnPriorClick()
{
    if (Page() == 0 || m_mode != kRicerca)
        return;
    WizardPages->setCurrentIndex(0);
    Rilascia();
    // After the change of page, because the forward and back buttons depend on it.
    AggiornaPulsanti();
}

// Starts an edit. The button's state is worked out again first and then used as the test, so a
// call from elsewhere is bound by the same conditions as a click.
bool TFormStampaElRisorseXml::BtnModificaClick()
{
    AggiornaPulsanti();
    if (!BtnModifica->isEnabled())
        return false;
    SetMode(kModifica);
    BtnModifica->setEnabled(false);
    return true;
}

// Drops the edit after a question; any answer but yes keeps the mode and the typed values.
bool TFormStampaElRisorseXml::BtnAnnullaModClick()
{
    if (m_mode != kModifica)
        return false;
    if (ShowMsgDlg(windowTitle(), tr(" Sicuri di voler abbandonare le modifiche? "), IconWarning, BtnSi | BtnNo) != ResultYes)
        return false;
    // The refresh runs while the mode is still the editing one, so the scroll handler stays quiet.
    // The fields are then filled once, by the direct call to MostraRiga.
    table::RefreshKeep(CFStampaConsEVE, windowTitle());
    SetMode(kRicerca);
    MostraRiga();
    return true;
}

// The inverse of what MostraRiga does with the flag. It asks isHidden() rather than isVisible(),
// because a check box on a page that is not showing is not visible though it was never hidden
// itself.
QString TFormStampaElRisorseXml::FlagOfRow() const
{
    if (ChkFlEsternaliz->isHidden())
        return L("I");
    return ChkFlEsternaliz->isChecked() ? L("S") : L("N");
}

// Sends the edited row to the server, then reads the list again and goes back to browsing. The
// fields are filled from the stored row afterwards, so the user sees what the server kept.
bool TFormStampaElRisorseXml::BtnConfermaModClick()
{
    if (m_mode != kModifica || CFStampaConsEVE->isEmpty())
        return false;
    // The arguments go by position, ten in all: the locked year, four keys of the row, three
    // amounts as typed, the flag and the session code. The keys come from the current row, which
    // cannot have moved because the grid is disabled during an edit.
    QStringList args{m_lockedYear};
    for (const char* key : {"CODTIT", "CODCAT", "CODVOCE", "TIPO"})
        args << CFStampaConsEVE->fieldValue(L(key)).toString();
    args << EdtResidui->GetText() << EdtContoTes->GetText() << EdtAccertamenti->GetText() << FlagOfRow() << GetSessionCode();
    // a refused update keeps the mode and what was typed
    if (!CallStoredFunction(budget::BudgetProc(), L("pkStampeChiusura"), L("fnCFStampaConsEVEUpd"), args))
        return false;
    table::RefreshKeep(CFStampaConsEVE, windowTitle());
    SetMode(kRicerca);
    MostraRiga();
    return true;
}

// Common path of the three certificate actions. It works only on the second page, with a locked
// year and for a body other than "CM"; otherwise it returns false without a message. The
// conditions are tested here as well as on the buttons, since the three public methods can be
// called directly.
bool TFormStampaElRisorseXml::certificate(int action)
{
    if (Page() != 1 || m_kind == QLatin1String("CM") || m_lockedYear.isEmpty())
        return false;
    print::TXmlCertificateWriter writer(this, print::PrintOptions());
    const print::XmlCertificate c = ResourceListCertificate(m_kind);
    const print::CoverValues values = print::CertificateCover(m_dm->Session(), m_lockedYear);
    // Passed as a function, so the rows are read when the writer asks for them. It takes the
    // locked year, not the combo's.
    const auto build = [this] { return print::CertificateViewLines(budget::BudgetProc(), m_dm->Session(), L("fnVWXMLElencoRis"), {m_lockedYear}); };
    switch (action) {
    case 0: return writer.Anteprima(c, values, build);
    case 1: return writer.Salva(c, values, build);
    default: return writer.Valida(c, values, build);
    }
}

bool TFormStampaElRisorseXml::AnteprimaXml() { return certificate(0); }
bool TFormStampaElRisorseXml::SalvaXml() { return certificate(1); }
bool TFormStampaElRisorseXml::ValidaXml() { return certificate(2); }

// Every way of closing a QDialog by reject() or accept() passes here. Returning before the base
// call keeps the dialog open, which is how a refusal to abandon an edit takes effect.
void TFormStampaElRisorseXml::done(int result)
{
    // typed changes are not dropped without a word
    if (m_mode == kModifica) {
        if (!table::AskAbandon(windowTitle()))
            return;
        SetMode(kRicerca);
    }
    // Released before the base call ends the dialog; with no locked year the one in the combo is
    // used, as Rilascia explains.
    Rilascia();
    m_dm->QueryAnniGenerati->close();
    CFStampaConsEVE->close();
    QDialog::done(result);
}

} // namespace corvan::final_accounts
