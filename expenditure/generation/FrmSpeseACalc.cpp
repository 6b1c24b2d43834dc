/*
 * Takes the user from invoice filters to generated commitments (kind 1) or assessments (kind 0).
 * The first page's filters go to the server, which holds the matching invoices under the session
 * code; the second page lists their lines in a tree and sends back the chosen ones; the third
 * shows the movements read back for the same session. Each step needs the one before it: hold,
 * list, mark, generate, read the results. The hold is remembered in m_held and released on the way
 * back to the first page or when the wizard ends. The kind picks the flags, column and server
 * functions, and those must agree with each other throughout.
 */
#include "expenditure/generation/FrmSpeseACalc.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FrmLookUp.h"
#include "expenditure/generation/GenerationTexts.h"
#include "movements/DMGestGenerale.h"
#include "movements/WizardParts.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvan::expenditure {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
const QString kPk = QStringLiteral("pkGestSpeseCalcolo");
// Item data role under which a tree line keeps its IDFATTSC; buildTree() writes it and generate()
// reads it back, so the shown text never has to be parsed.
constexpr int kLineId = Qt::UserRole + 1;

// The driver lives in a function-local static, so it is built at first use and SetDriver() can be
// called at any moment, even from another static initializer.
TFormSpeseACalc::Driver& DriverRef()
{
    static TFormSpeseACalc::Driver driver;
    return driver;
}

movements::TDMGestGenerale* General() { return movements::TDMGestGenerale::instance(); }

controls::TCVDBDateTime* DateEdit(QWidget* parent, const char* name)
{
    auto* d = new controls::TCVDBDateTime(parent);
    d->setObjectName(L(name));
    return d;
}

// Gives an empty string for a null, closed or empty data set and for an unknown column, so the
// captions in buildTree() can be joined without checks. Amounts go through PlainAmount, everything
// else through the shown text of the field.
QString Text(TDataSet* d, const char* name)
{
    TField* f = d && d->active() && !d->isEmpty() ? d->findField(L(name)) : nullptr;
    if (!f)
        return QString();
    return f->dataType() == FieldType::Amount ? PlainAmount(*f) : table::ShownText(f);
}

} // namespace

// Hands back the previous driver so that a test can put it back afterwards. Setting an empty
// driver makes ShowForm() pass none to Run().
TFormSpeseACalc::Driver TFormSpeseACalc::SetDriver(Driver driver)
{
    Driver previous = DriverRef();
    DriverRef() = std::move(driver);
    return previous;
}

// The form lives on the stack, so its destructor runs before the caller gets control back and can
// still release the hold. The driver is copied first, so replacing it during the run does not
// affect this form. The rights argument is ignored.
int TFormSpeseACalc::ShowForm(const QString& caption, const QString& user, const QString&, int kind)
{
    TFormSpeseACalc form(kind, caption, user);
    const Driver driver = DriverRef();
    return Run(form, [&form] { form.FormShow(); }, driver ? std::function<void()>([&form, driver] { driver(form); }) : nullptr);
}

// Any kind other than 1 becomes 0, so the rest of the class can test for 1 and treat everything
// else as assessments. The data sets must exist before the controls, which are given their data
// sources, and the controls before the texts.
TFormSpeseACalc::TFormSpeseACalc(int kind, const QString& caption, const QString& user, QWidget* parent)
    : TGenerationWizard(L("FormSpeseACalc"), caption, user, parent), m_kind(kind == 1 ? 1 : 0)
{
    buildData();
    buildUi();
    retranslateUi();
}

// Covers a form destroyed without having been closed: the invoices held for the session would
// otherwise stay held. The queries are children of the form and still exist at this point.
TFormSpeseACalc::~TFormSpeseACalc()
{
    if (!closed())
        leave();
}

void TFormSpeseACalc::buildData()
{
    // Without the data module the session is null, and the queries are still created, so the
    // members used by buildUi() are never null.
    TCVOraSession* s = General() ? General()->Session() : nullptr;
    // Creates a query together with its data source and stores the source through the pointer
    // passed in. Both belong to the form, so nothing deletes them by hand.
    const auto add = [&](const char* name, const QString& sql, TDataSource** source) {
        auto* q = new TCVOraQuery(s, sql, this);
        q->setObjectName(L(name));
        *source = new TDataSource(q, this);
        return q;
    };
    // The column that tells whether a line already has its movement. An invoice is listed while at
    // least one of its lines has none: with three lines, two of them already having an IDIMP, the
    // third is enough to list it for kind 1, and DISTINCT keeps it to a single row.
    const QString movement = m_kind == 1 ? L("IDIMP") : L("IDACC");
    // the kind's conditions are bound, as every value
    CFSpeseACalc = add("CFSpeseACalc",
                       L("SELECT DISTINCT f.IDFATT, f.IDFATT AS ID, f.IDSEZIVA, f.ESER, f.NUMPROT, f.NUMFAT, f.DTAFAT, f.DTASCAD, f.IMPFATT, "
                         "f.IDCREDDEB, f.FLACQVEN FROM CIFATTURE f JOIN CIFATTSCSES h ON h.IDFATT = f.IDFATT "
                         "JOIN CIFATTSPESECALC d ON d.IDFATT = f.IDFATT WHERE h.CODSES = :CODSES AND d.%1 IS NULL AND f.FLACQVEN = :FLACQVEN "
                         "ORDER BY f.NUMFAT, f.NUMPROT")
                           .arg(movement),
                       &DSSpeseACalc);
    CFSpeseACalc->setColumnType(L("DTAFAT"), FieldType::Date);
    CFSpeseACalc->setColumnType(L("DTASCAD"), FieldType::Date);
    CFSpeseACalc->setColumnType(L("IMPFATT"), FieldType::Amount);
    // Holds the lines of one invoice at a time; buildTree() binds IDFATT and reopens it for every
    // invoice.
    CFDettSpeseACalc = add("CFDettSpeseACalc", L("SELECT * FROM VWFRMCIFATTSPESECALC WHERE IDFATT = :IDFATT ORDER BY IDFATTSC"), &DSDettSpeseACalc);
    CFDettSpeseACalc->setColumnType(L("IMPORTO"), FieldType::Amount);
    CISezionaliIVA = add("CISezionaliIVA",
                         L("SELECT s.IDSEZIVA, s.IDSEZIVA AS ID, r.FLACQVEN, s.DESSEZ, s.FLRILIVA, s.IDREGIVA, s.CODAERARIA FROM CISEZIVA s "
                           "JOIN CIREGIVA r ON r.IDREGIVA = s.IDREGIVA WHERE r.FLACQVEN = :FLACQVEN ORDER BY s.CODAERARIA"),
                         &DSSezionaliIVA);
    CIFattAcq = add("CIFattAcq",
                    L("SELECT IDFATT, IDFATT AS ID, NUMPROT, NUMFAT, DTAFAT, IMPFATT, IDSEZIVA FROM CIFATTURE WHERE IDSEZIVA = :IDSEZIVA "
                      "AND IDTIPDOC = :IDTIPDOC ORDER BY NUMPROT"),
                    &DsFattAcq);
    // IDSEZIVA comes from the current row of the sections, so moving that data set changes which
    // invoices the protocol look-up offers. IDTIPDOC is bound in FormShow().
    CIFattAcq->setMasterSource(DSSezionaliIVA);
    // Both variants rename their columns to ID, NUM and DTA, so the tree of the third page and the
    // column types below serve either kind. The rows are found through CIFATTSCSES by session
    // code, so the query has to be opened while the session still has its rows there.
    CFSpeseCalcImp = add("CFSpeseCalcImp",
                         m_kind == 1 ? L("SELECT DISTINCT i.IDIMP AS ID, i.NUMIMP AS NUM, i.DTAIMP AS DTA, i.OGGETTO, i.IMPINI FROM CFIMPEGNI i "
                                         "JOIN CIFATTSPESECALC d ON d.IDIMP = i.IDIMP JOIN CIFATTSCSES h ON h.IDFATT = d.IDFATT "
                                         "WHERE h.CODSES = :CODSES ORDER BY NUM")
                                     : L("SELECT DISTINCT e.IDACC AS ID, e.NUMACC AS NUM, e.DTAACC AS DTA, e.OGGETTO, e.IMPINI FROM CFACCERTAMENTI e "
                                         "JOIN CIFATTSPESECALC d ON d.IDACC = e.IDACC JOIN CIFATTSCSES h ON h.IDFATT = d.IDFATT "
                                         "WHERE h.CODSES = :CODSES ORDER BY NUM"),
                         &DSSpeseCalcImp);
    CFSpeseCalcImp->setMultiLanguageFields({L("OGGETTO")});
    CFDettSpeseACalc->setMultiLanguageFields({L("DESESTESA"), L("DESCDR"), L("DESCDC")});
    CFSpeseCalcImp->setColumnType(L("DTA"), FieldType::Date);
    CFSpeseCalcImp->setColumnType(L("IMPINI"), FieldType::Amount);
    // The formatter is attached after every open, when the field can be looked up, so that the
    // tree of the third page shows the amount as PlainAmount writes it.
    connect(CFSpeseCalcImp, &TDataSet::afterOpen, this, [this] {
        if (TField* f = CFSpeseCalcImp->findField(L("IMPINI")))
            f->setOnGetText(PlainAmount);
    });
}

void TFormSpeseACalc::buildUi()
{
    buildFrame([this] { BtnNextClick(); });

    // --- TS1
    auto* g1 = new QGridLayout(TS1);
    LTitle = Label(TS1, "LTitle");
    g1->addWidget(LTitle, 0, 0, 1, 4);
    LblEser = Label(TS1, "LblEser");
    // More than a display: holdInvoices() sends the text of this label to the server as the year.
    LblEserLavoro = Label(TS1, "LblEserLavoro");
    LblEserLavoro->setStyleSheet(L("color: red"));
    g1->addWidget(LblEser, 1, 0);
    g1->addWidget(LblEserLavoro, 1, 1);
    // Builds one "from - to" date group across the four columns of the grid. The members are
    // passed by reference and filled here, so the two calls below must keep labels, editors and
    // object names in matching order.
    const auto range = [&](QGroupBox*& box, const char* name, QLabel*& from, controls::TCVDBDateTime*& first, QLabel*& to,
                           controls::TCVDBDateTime*& last, const char* firstName, const char* lastName, int row) {
        box = new QGroupBox(TS1);
        box->setObjectName(L(name));
        auto* h = new QHBoxLayout(box);
        from = new QLabel(box);
        first = DateEdit(box, firstName);
        to = new QLabel(box);
        last = DateEdit(box, lastName);
        h->addWidget(from);
        h->addWidget(first);
        h->addWidget(to);
        h->addWidget(last);
        g1->addWidget(box, row, 0, 1, 4);
    };
    range(GBDataFat, "GBDataFat", LblFatDa, EdtDtaFatIni, LblFatA, EdtDtaFatFin, "EdtDtaFatIni", "EdtDtaFatFin", 2);
    range(GBDataScad, "GBDataScad", LblScadDa, EdtDtaScadIni, LblScadA, EdtDtaScadFin, "EdtDtaScadIni", "EdtDtaScadFin", 3);
    GBProt = new QGroupBox(TS1);
    GBProt->setObjectName(L("GBProt"));
    auto* gp = new QGridLayout(GBProt);
    LblSez = Label(GBProt, "LblSez");
    EdtCodSez = new controls::TCVEdit(GBProt);
    EdtCodSez->setObjectName(L("EdtCodSez"));
    DBLkSez = new controls::TCVDBLookupCombo(GBProt);
    DBLkSez->setObjectName(L("DBLkSez"));
    DBLkSez->SetLookupTable(DSSezionaliIVA);
    DBLkSez->SetLookupField(L("CODAERARIA"));
    DBLkSez->SetSelected({L("DESSEZ\t30\tSezionale")});
    // Code and combo follow each other. The opposite direction listens to textEdited, which Qt
    // emits for typing but not for text set by code, so writing the code here does not come back
    // to the combo.
    connect(DBLkSez, &controls::TCVDBLookupCombo::OnChange, this, [this] { EdtCodSez->SetText(DBLkSez->LookupValue()); });
    connect(EdtCodSez, &QLineEdit::textEdited, this, [this] { EdtCodSezChange(); });
    CVfcLabel1 = Label(GBProt, "CVfcLabel1", true);
    Label5 = Label(GBProt, "Label5", true);
    EdtNumProtIni = new controls::TCVEdit(GBProt);
    EdtNumProtIni->setObjectName(L("EdtNumProtIni"));
    EdtNumProtFin = new controls::TCVEdit(GBProt);
    EdtNumProtFin->setObjectName(L("EdtNumProtFin"));
    // Accepts up to nine digits or nothing at all. The largest value, 999999999, still fits a
    // 32-bit integer; an empty field leaves that end of the range open to the server call as an
    // empty string.
    for (controls::TCVEdit* e : {EdtNumProtIni, EdtNumProtFin})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("\\d{0,9}")), e));
    connect(CVfcLabel1, &QLabel::linkActivated, this, [this] { ProtocolLookUp(EdtNumProtIni); });
    connect(Label5, &QLabel::linkActivated, this, [this] { ProtocolLookUp(EdtNumProtFin); });
    gp->addWidget(LblSez, 0, 0);
    gp->addWidget(EdtCodSez, 0, 1);
    gp->addWidget(DBLkSez, 0, 2, 1, 2);
    gp->addWidget(CVfcLabel1, 1, 0);
    gp->addWidget(EdtNumProtIni, 1, 1);
    gp->addWidget(Label5, 1, 2);
    gp->addWidget(EdtNumProtFin, 1, 3);
    g1->addWidget(GBProt, 4, 0, 1, 4);
    CVLabel2 = Label(TS1, "CVLabel2", true);
    connect(CVLabel2, &QLabel::linkActivated, this, [this] { LblAttoClick(); });
    EdtIDAtto = new controls::TCVEdit(TS1);
    EdtIDAtto->setObjectName(L("EdtIDAtto"));
    // The hidden edit carries the IDATTO that goes to the server, while the read-only memo beside
    // it shows the description. LblAttoClick() must keep the two in step.
    EdtIDAtto->hide();
    MAtto = new controls::TCVMemo(TS1);
    MAtto->setObjectName(L("MAtto"));
    MAtto->setReadOnly(true);
    MAtto->setMaximumHeight(60);
    g1->addWidget(CVLabel2, 5, 0);
    g1->addWidget(MAtto, 5, 1, 1, 3);
    g1->setRowStretch(6, 1);

    // --- TS2
    auto* v2 = new QVBoxLayout(TS2);
    GBTipoAcc = new QGroupBox(TS2);
    GBTipoAcc->setObjectName(L("GBTipoAcc"));
    auto* gt = new QGridLayout(GBTipoAcc);
    LblDataMov = Label(GBTipoAcc, "LblDataMov");
    EdtDtaMov = DateEdit(GBTipoAcc, "EdtDtaMov");
    // The date cannot be edited: FormShow() sets it to the work date, so the movement falls in the
    // same year as the one used to hold the invoices.
    EdtDtaMov->setEnabled(false);
    LblOggetto = Label(GBTipoAcc, "LblOggetto");
    EdtOggetto = new controls::TCVMemo(GBTipoAcc);
    EdtOggetto->setObjectName(L("EdtOggetto"));
    EdtOggetto->setMaximumHeight(70);
    // For commitments the subject is mandatory, so Next has to be reconsidered at every change of
    // the text.
    connect(EdtOggetto, &QPlainTextEdit::textChanged, this, [this] { ApplyNextRule(); });
    LblAlert = Label(GBTipoAcc, "LblAlert");
    LblAlert->setWordWrap(true);
    LblAlert->setStyleSheet(L("color: red"));
    // The warning concerns an empty subject, which subjectValid() accepts for kind 0 and refuses
    // for kind 1.
    LblAlert->setVisible(m_kind == 0);
    gt->addWidget(LblDataMov, 0, 0);
    gt->addWidget(EdtDtaMov, 0, 1);
    gt->addWidget(LblOggetto, 1, 0);
    gt->addWidget(EdtOggetto, 1, 1);
    gt->addWidget(LblAlert, 2, 0, 1, 2);
    v2->addWidget(GBTipoAcc);
    TreeSpeseCalc = new QTreeWidget(TS2);
    TreeSpeseCalc->setObjectName(L("TreeSpeseCalc"));
    TreeSpeseCalc->setHeaderHidden(true);
    // With this mode a plain click toggles a row and leaves the others as they are. Invoice rows
    // can be selected too, which is why chosenLines() filters them out.
    TreeSpeseCalc->setSelectionMode(QAbstractItemView::MultiSelection);
    connect(TreeSpeseCalc, &QTreeWidget::itemClicked, this, [this] { TreeClick(); });
    v2->addWidget(TreeSpeseCalc, 1);
    BtnSelectAll = new QPushButton(TS2);
    BtnSelectAll->setObjectName(L("BtnSelectAll"));
    BtnSelectAll->setCheckable(true);
    // Connected to clicked, not toggled: clicked is not emitted by setChecked(), so TreeClick()
    // can clear the button without wiping the user's selection.
    connect(BtnSelectAll, &QPushButton::clicked, this, [this] { BtnSelectAllClick(); });
    v2->addWidget(BtnSelectAll, 0, Qt::AlignRight);

    // --- TS3
    auto* v3 = new QVBoxLayout(TS3);
    LblGenerati = Label(TS3, "LblGenerati");
    v3->addWidget(LblGenerati);
    DBTreeAccImp = new controls::TCVDBTreeView(TS3);
    DBTreeAccImp->setObjectName(L("DBTreeAccImp"));
    // Captions and field names alternate to make up the row: number, date, subject, amount. Only
    // the first caption depends on the kind, thanks to the common column names of the query.
    DBTreeAccImp->SetDataSource(DSSpeseCalcImp, {m_kind == 1 ? controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Impegno n°"))
                                                             : controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Accertamento n°")),
                                                 L("NUM"), controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "del")), L("DTA"),
                                                 controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "-")), L("OGGETTO"),
                                                 controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "- Importo €")), L("IMPINI")});
    v3->addWidget(DBTreeAccImp, 1);
    resize(860, 600);
}

// Runs at construction and again at each language change, so it sets fixed captions alone and
// leaves the year, the dates and the typed subject as they are.
void TFormSpeseACalc::retranslateUi()
{
    retranslateButtons();
    if (m_kind == 1) {
        GBTipoAcc->setTitle(tr(" Generazione Automatica Impegni da Fatture "));
        LblDataMov->setText(tr("Data Impegno"));
        LTitle->setText(tr("Filtri di selezione fatture per generazione Spese a Calcolo"));
    } else {
        GBTipoAcc->setTitle(tr(" Generazione Automatica Accertamenti da Fatture "));
        LblDataMov->setText(tr("Data accertamento"));
        LTitle->setText(tr("Filtri di selezione fatture per generazione Entrate a Calcolo"));
        LblAlert->setText(tr("Attenzione! Nel caso di oggetto non avvalorato verranno utilizzati in fase di generazione automatica gli estremi della "
                             "fattura "));
    }
    LblEser->setText(tr("Esercizio : "));
    GBDataFat->setTitle(tr(" Data fattura "));
    GBDataScad->setTitle(tr(" Data scadenza "));
    for (QLabel* l : {LblFatDa, LblScadDa})
        l->setText(tr("da"));
    for (QLabel* l : {LblFatA, LblScadA})
        l->setText(tr("a"));
    GBProt->setTitle(tr(" Protocollo "));
    LblSez->setText(tr(" Sezionale"));
    CVfcLabel1->setText(LinkCaption(tr("da")));
    Label5->setText(LinkCaption(tr("a")));
    CVLabel2->setText(LinkCaption(tr("Atto:")));
    LblOggetto->setText(tr("Oggetto"));
    BtnSelectAll->setText(tr("Seleziona tutti"));
    LblGenerati->setText(tr("Lista Movimenti finanziari generati."));
}

void TFormSpeseACalc::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Both the year label and the movement date come from one work date and so cannot disagree. The
// sections are opened before the invoices of the look-up, which depend on the current section.
void TFormSpeseACalc::FormShow()
{
    const QDate work = CurrentWorkDate();
    LblEserLavoro->setText(QString::number(work.year()));
    EdtDtaMov->SetDate(work);
    CISezionaliIVA->close();
    // Must be the same letter that BtnNextClick() binds for the invoices, "A" for kind 1 and "V"
    // for kind 0; otherwise the sections offered would belong to invoices the second page never
    // lists.
    CISezionaliIVA->paramByName(L("FLACQVEN")).setValue(m_kind == 1 ? L("A") : L("V"));
    table::OpenSafe(CISezionaliIVA, m_caption);
    CIFattAcq->close();
    CIFattAcq->paramByName(L("IDTIPDOC")).setValue(m_kind == 1 ? 1 : 2);
    table::OpenSafe(CIFattAcq, m_caption);
    showPage(TS1);
    forms::HideWaitFrame();
}

void TFormSpeseACalc::EdtCodSezChange() { DBLkSez->SetLookupValue(EdtCodSez->GetText().trimmed()); }

// Serves both ends of the protocol range: the object name of the edit passed in tells the look-up
// where the chosen NUMPROT goes. With no code, or one that matches no section, nothing opens.
void TFormSpeseACalc::ProtocolLookUp(controls::TCVEdit* edit)
{
    // the section is the one of its own code, as typed
    const QString code = EdtCodSez->GetText().trimmed();
    // Besides checking the code, locate() moves the sections to that row; IDSEZIVA is read from it
    // just below, and the invoices of the look-up hang on it as detail.
    if (code.isEmpty() || !CISezionaliIVA->locate(L("CODAERARIA"), code))
        return;
    table::TPar par;
    par.AddParam(QString(), L("IDSEZIVA"), CISezionaliIVA->fieldByName(L("IDSEZIVA"))->asString(), L("IN"), true);
    par.AddParam(edit->objectName(), L("NUMPROT"), edit->GetText(), L("OUT"), false);
    table::ShowLookUp(this, par, DsFattAcq, m_caption, m_user);
}

void TFormSpeseACalc::LblAttoClick()
{
    movements::TDMGestGenerale* g = General();
    if (!g)
        return;
    table::TPar par;
    par.AddParam(EdtIDAtto->objectName(), L("IDATTO"), EdtIDAtto->GetText(), L("OUT"), false);
    // The description changes only when the look-up is confirmed and the chosen act is found, so a
    // cancelled look-up leaves the memo as it was.
    if (table::ShowLookUp(this, par, g->DSAtti, m_caption, m_user) && g->CfAtti->locate(L("IDATTO"), EdtIDAtto->GetText().trimmed()))
        MAtto->setPlainText(table::ShownText(g->CfAtti->findField(L("DESESTESA"))));
}

void TFormSpeseACalc::pageChanged()
{
    QWidget* page = CurrentPage();
    // Going back to the filters gives up the hold, since the next step forward makes a new one
    // from filters that may have changed. The m_back test keeps the first display of the page out
    // of this.
    if (page == TS1 && m_back)
        leave();
    BtnNext->setEnabled(page != TS3);
    // Going back is possible from the second page alone; once the movements are generated, only
    // the closing button of the third page remains.
    BtnPrior->setEnabled(page == TS2 && !m_history.isEmpty());
    BtnFine->setEnabled(page == TS3);
    BtnAnnulla->setEnabled(page != TS3);
    if (page == TS2)
        ApplyNextRule();
}

// Blanks do not count as a subject: for kind 1, "   " is refused just like an empty text.
bool TFormSpeseACalc::subjectValid() const { return m_kind == 0 || !EdtOggetto->toPlainText().trimmed().isEmpty(); }

// Only rows with a parent are invoice lines; the top-level rows are the invoices and carry no line
// id to send.
QList<QTreeWidgetItem*> TFormSpeseACalc::chosenLines() const
{
    QList<QTreeWidgetItem*> lines;
    for (QTreeWidgetItem* item : TreeSpeseCalc->selectedItems())
        if (item->parent())
            lines << item;
    return lines;
}

// Next needs at least one line, a date and a valid subject. The page test matters because the
// subject can change while another page is shown, and the button would then lose the state
// pageChanged() gave it.
void TFormSpeseACalc::ApplyNextRule()
{
    if (CurrentPage() != TS2)
        return;
    BtnNext->setEnabled(!chosenLines().isEmpty() && !EdtDtaMov->IsEmpty() && subjectValid());
}

// After a click on a single row the button may no longer match the selection, so it is released;
// the rows keep their state.
void TFormSpeseACalc::TreeClick()
{
    BtnSelectAll->setChecked(false);
    ApplyNextRule();
}

// Selects or clears the lines and always deselects the invoices. With two invoices of three and
// one lines, checking the button yields four chosen lines.
void TFormSpeseACalc::BtnSelectAllClick()
{
    for (int i = 0; i < TreeSpeseCalc->topLevelItemCount(); ++i) {
        QTreeWidgetItem* invoice = TreeSpeseCalc->topLevelItem(i);
        invoice->setSelected(false);
        for (int j = 0; j < invoice->childCount(); ++j)
            invoice->child(j)->setSelected(BtnSelectAll->isChecked());
    }
    ApplyNextRule();
}

void TFormSpeseACalc::buildTree()
{
    TreeSpeseCalc->clear();
    CFSpeseACalc->first();
    // If the query could not be opened, active() is false and the tree simply stays empty.
    while (CFSpeseACalc->active() && !CFSpeseACalc->eof()) {
        auto* invoice = new QTreeWidgetItem(TreeSpeseCalc);
        invoice->setText(0, tr("Fattura n° ") + Text(CFSpeseACalc, "NUMFAT") + tr(" prot. n ° ") + Text(CFSpeseACalc, "NUMPROT") + tr(" del ") +
                                Text(CFSpeseACalc, "DTAFAT") + tr(" di  € ") + Text(CFSpeseACalc, "IMPFATT"));
        CFDettSpeseACalc->close();
        CFDettSpeseACalc->paramByName(L("IDFATT")).setValue(CFSpeseACalc->fieldByName(L("IDFATT"))->value());
        // An invoice whose lines cannot be read still appears, but without children, so nothing of
        // it can be chosen.
        if (table::OpenSafe(CFDettSpeseACalc, m_caption)) {
            for (CFDettSpeseACalc->first(); !CFDettSpeseACalc->eof(); CFDettSpeseACalc->next()) {
                auto* line = new QTreeWidgetItem(invoice);
                line->setText(0, tr("Capitolo ") + Text(CFDettSpeseACalc, "CAP") + L("/") + Text(CFDettSpeseACalc, "ART") + L(" - ") +
                                     Text(CFDettSpeseACalc, "UEB") + tr(" - Cdc ") + Text(CFDettSpeseACalc, "CODCDC") + tr(" di € ") +
                                     Text(CFDettSpeseACalc, "IMPORTO") + tr(" Atto : ") + Text(CFDettSpeseACalc, "DESESTESA"));
                line->setData(0, kLineId, CFDettSpeseACalc->fieldByName(L("IDFATTSC"))->asString());
            }
        }
        CFSpeseACalc->next();
    }
    TreeSpeseCalc->expandAll();
}

bool TFormSpeseACalc::holdInvoices()
{
    // The server wants the IDSEZIVA, not the typed code. An empty code, or one not found, is sent
    // as an empty section.
    const QString section = !EdtCodSez->GetText().trimmed().isEmpty() && CISezionaliIVA->locate(L("CODAERARIA"), EdtCodSez->GetText().trimmed())
        ? CISezionaliIVA->fieldByName(L("IDSEZIVA"))->asString()
        : QString();
    // The arguments go by position, and filters left blank travel as empty strings. On failure
    // m_held is not set, so leave() will not try to release a hold that was never obtained.
    if (!Call("fnCIFattSpeseCalcRLkDph",
              {LblEserLavoro->text(), m_kind == 1 ? L("S") : L("E"), EdtIDAtto->GetText().trimmed(), EdtDtaFatIni->GetText(), EdtDtaFatFin->GetText(),
               EdtDtaScadIni->GetText(), EdtDtaScadFin->GetText(), section, EdtNumProtIni->GetText().trimmed(), EdtNumProtFin->GetText().trimmed(),
               GetSessionCode(), L("?")}))
        return false;
    m_held = true;
    return true;
}

// Repeats the conditions of ApplyNextRule() so that a direct call cannot get past them. Any false
// result keeps the wizard on the second page.
bool TFormSpeseACalc::generate()
{
    if (EdtDtaMov->IsEmpty() || !subjectValid())
        return false;
    const QList<QTreeWidgetItem*> lines = chosenLines();
    if (lines.isEmpty())
        return false;
    // the generation runs only on the whole set of marks
    if (!Call("fnCIFattSpeseCalcDesel", {GetSessionCode()}))
        return false;
    // One call per line; the first failure stops before anything is generated. Marks already set
    // are cleared at the start of the next attempt.
    for (QTreeWidgetItem* line : lines)
        if (!Call("fnCIFattSpeseCalcSel", {line->data(0, kLineId).toString(), L("S"), GetSessionCode()}))
            return false;
    return Call(m_kind == 1 ? "fnGeneraImpSC" : "fnGeneraAccSC", {EdtDtaMov->GetText(), EdtOggetto->GetMLText(), GetSessionCode()});
}

void TFormSpeseACalc::BtnNextClick()
{
    // Cleared before any page change, so that pageChanged() does not take a step forward for a
    // return to the filters.
    m_back = false;
    QWidget* page = CurrentPage();
    try {
        if (page == TS1) {
            // The hold comes before the page change: if it fails, the user stays on the filters
            // and can adjust them.
            if (!holdInvoices())
                return;
            // This shows the second page while its tree is still the previous one, so the rule for
            // Next is applied again once the tree has been rebuilt.
            forward(TS1, TS2);
            CFSpeseACalc->close();
            CFDettSpeseACalc->close();
            CFSpeseACalc->paramByName(L("CODSES")).setValue(GetSessionCode().toLongLong());
            CFSpeseACalc->paramByName(L("FLACQVEN")).setValue(m_kind == 1 ? L("A") : L("V"));
            table::OpenSafe(CFSpeseACalc, m_caption);
            BtnSelectAll->setChecked(false);
            buildTree();
            if (TreeSpeseCalc->topLevelItemCount() > 0) {
                // All lines start out chosen. setChecked() does not emit clicked, hence the
                // explicit call to the handler; with an empty tree the button stays released and
                // Next disabled.
                BtnSelectAll->setChecked(true);
                BtnSelectAllClick();
            }
            ApplyNextRule();
        } else if (page == TS2) {
            if (!generate())
                return;
            // Closed and bound again to read what was just generated. It opens before the page is
            // shown, and with the hold still in place, because the rows are reached through the
            // session.
            CFSpeseCalcImp->close();
            CFSpeseCalcImp->paramByName(L("CODSES")).setValue(GetSessionCode().toLongLong());
            table::OpenSafe(CFSpeseCalcImp, m_caption);
            forward(TS2, TS3);
        }
    } catch (const EDatabaseError& e) {
        // The wizard stays on the page it had reached, and m_held keeps its value, so a hold
        // already obtained is still released later.
        forms::HideWaitFrame();
        ShowMsgDlg(m_caption, e.message(), IconError, BtnOk);
    }
}

// Can be called repeatedly: without a hold it does nothing. The flag is cleared only when the
// release succeeds, so after a failure the next call tries again.
void TFormSpeseACalc::leave()
{
    if (m_held && Call("fnCIFattSpeseCalcRls", {GetSessionCode()}))
        m_held = false;
}

} // namespace corvan::expenditure
