/*
 * Runs a wizard of three pages that makes, previews, prints, reprints and annuls the numbered
 * lists of payment or collection orders of a year. One form serves both sides: a constant
 * TDistintaSide holds the names that differ, and its payments flag is tested where the work itself
 * differs. A new list goes from Calcola, which has the server prepare it and opens heads and rows,
 * through applyLeftOut to produce, which prints what those two tables hold. A reprint goes through
 * prepareReprint to the same produce. On closing, recordOrDiscard reads m_prepared, m_printed and
 * m_discarded to settle the list, and must run before closeData.
 */
#include "movements/FrmStampaDistinta.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "values/TextHelpers.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FrmLookUp.h"
#include "movements/MovementPrint.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Render.h"
#include "print/DMFirme.h"
#include "print/FrmStampaTabBase.h"
#include "print/PersonalLayout.h"
#include "print/PrintClass.h"
#include "core/data/CVOraSession.h"
#include "movements/DMGestGenerale.h"
#include "print/FormTemplates.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include "base/SaveFileDialog.h"
#include "core/table/RightsPanel.h"
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace corvan::movements {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
// Hook shared by the whole process. Run wraps it together with the form and passes it to runModal;
// while it is empty, runModal gets an empty function.
TFormStampaDistinta::Driver g_driver;
// When set, it answers for the path of the PDF file instead of the save dialog.
TFormStampaDistinta::FileChooser g_chooser;

// Null while the data module has no instance, so the session is looked up at each use and not kept
// here.
TCVOraSession* ListSession()
{
    TDMGestGenerale* g = TDMGestGenerale::instance();
    return g ? g->Session() : nullptr;
}

TCVStoredProc* ListProc()
{
    TDMGestGenerale* g = TDMGestGenerale::instance();
    return g ? g->Proc() : nullptr;
}

// The copies of printed lists: the option NUMCOPIESTAMPE as a whole number, 2 when it is missing.
int DefaultCopies()
{
    // A missing option leaves ok false, so it ends in the default like a bad one: " 3 " gives 3,
    // while "0", "1001" and "abc" give 2.
    const auto option = print::PrintOptions().option(QStringLiteral("NUMCOPIESTAMPE"));
    bool ok = false;
    const int copies = option ? option->trimmed().toInt(&ok) : 0;
    // a value that is not a number of copies counts as missing
    return ok && copies >= 1 && copies <= 1000 ? copies : 2;
}

// A date mask of the year in which only day and month are typed: "!99/99/\2\0\2\4;1;_".
QString YearDateMask(int year)
{
    // Each digit of the year is escaped because 0 and 9 are mask characters themselves: unescaped,
    // the year 2029 would leave places to type in instead of fixed text.
    QString mask = L("!99/99/");
    for (QChar digit : QString::number(year))
        mask += QLatin1Char('\\') + digit;
    return mask + L(";1;_");
}

// Holds no value when the text does not parse as a date. Callers test it first: ComputeOrderRange
// will not query and CheckNewList refuses unless both dates are there.
std::optional<QDate> DateOf(const controls::TCVEdit* edit) { return ParseDate(BlankEmptyDate(edit->GetText()).trimmed()); }

// An empty answer counts as a cancelled choice; produce then stops before the report is run.
QString ChooseFile(QWidget* parent)
{
    if (g_chooser)
        return g_chooser(parent);
    return forms::AskSaveFileName(parent, {QString(), QString(), L("*.pdf")});
}

} // namespace

// What tells the two sides apart, as data. Both instances are filled by position, so a field added
// in the middle shifts the later strings without a compile error. Table, view and column names go
// straight into SQL text and therefore stay fixed literals, while years, dates and numbers are
// bound as parameters. Captions are only marked for translation here and pass through tr where
// they are shown.
struct TDistintaSide {
    // Chooses the way of working and not just names. A payment orders' list is made on the server
    // by Calcola, under a lock, and annulled if it is not printed; a collection orders' list is
    // prepared for the session and recorded on closing.
    bool payments;
    const char *formName, *subtitle, *ordersBox, *ordersCaption, *firstEdit, *lastEdit, *firstLabel, *lastLabel, *tree, *listsQuery;
    const char *compute, *node, *noneFit, *allAnnulled, *annulQuestion;
    // the orders' number, date, key and the subject of the list's rows
    const char *number, *date, *key, *subject;
    const char* templateName;
    char signatures;
    const char *package, *annul;
    // the orders, their reductions and the lists made
    const char *orders, *reductions, *lists;
    // the lists' heads and rows of the payment orders' lists
    const char *headsView, *rowsView;
    // The order counts: the query of recorded lists in the constructor takes elements 0 and 2 as
    // its amount columns, IMPREVCOMP and IMPREVRES on one side, IMPCOMP and IMPRES on the other.
    QStringList amounts;
};

// Built at the first call and alive until the program ends, so a reference to it stays valid. The
// views of this side are named by fnVWDistReversali at each call and kept in m_views;
// openMadeLists, which reads headsView and rowsView, is reached for payment orders only.
const TDistintaSide& CollectionListSide()
{
    static const TDistintaSide side{false, "FormStampaDistintaRev", QT_TRANSLATE_NOOP("corvan::movements::TFormStampaDistinta", "Distinta Reversali"), "GBReversali", QT_TRANSLATE_NOOP("corvan::movements::TFormStampaDistinta", " Reversali "),
                                    "CVERevInizio", "CVERevFine", "LblDesRevInizio", "LblDesRevFine", "DBTreeDebN", "QReversali",
                                    QT_TRANSLATE_NOOP("corvan::movements::TFormStampaDistinta", "Calcola le reversali che verranno incluse nella distinta"), QT_TRANSLATE_NOOP("corvan::movements::TFormStampaDistinta", "Reversale :"),
                                    QT_TRANSLATE_NOOP("corvan::movements::TFormStampaDistinta", "Le reversali richieste non possono essere inserite in una distinta"),
                                    QT_TRANSLATE_NOOP("corvan::movements::TFormStampaDistinta", "Le reversali scelte sono tutte annullate o dati non trovati"),
                                    QT_TRANSLATE_NOOP("corvan::movements::TFormStampaDistinta", "La distinta n° %1 del %2 sta per essere annullata."), "NUMREV", "DTAREV", "IDREV", "OGGREVERSALE",
                                    "RptDistintaRev.rtm", 'E', "pkGestStampeEntrate", "fnCFStampaDistRevAnnulla", "CFREVERSALI", "CFSTORNIREV",
                                    "CFDISTINTEREV", "", "",
                                    {L("IMPREVCOMP"), L("IMPREVCOMPEURO"), L("IMPREVRES"), L("IMPREVRESEURO"), L("IMPREVCOMPPREC"),
                                     L("IMPREVRESPREC"), L("IMPREVCOMPTOT"), L("IMPREVRESTOT")}};
    return side;
}

// Its rowsView serves twice: openMadeLists opens it as the rows of the report, and Calcola groups
// it to one row per order for the tree.
const TDistintaSide& PaymentListSide()
{
    static const TDistintaSide side{true, "FormStampaDistintaMand", QT_TRANSLATE_NOOP("corvan::movements::TFormStampaDistinta", "Distinta Mandati"), "GBMandati", QT_TRANSLATE_NOOP("corvan::movements::TFormStampaDistinta", " Mandati "),
                                    "CVEMandInizio", "CVEMandFine", "LblDesMandInizio", "LblDesMandFine", "DBTree", "QDistinte",
                                    QT_TRANSLATE_NOOP("corvan::movements::TFormStampaDistinta", "Calcola i mandati che verranno inclusi nella distinta "), QT_TRANSLATE_NOOP("corvan::movements::TFormStampaDistinta", "Mandato :"),
                                    QT_TRANSLATE_NOOP("corvan::movements::TFormStampaDistinta", "I mandati richiesti non possono essere inseriti in una distinta"),
                                    QT_TRANSLATE_NOOP("corvan::movements::TFormStampaDistinta", "Dati non trovati"), QT_TRANSLATE_NOOP("corvan::movements::TFormStampaDistinta", "La distinta n° %1 del %2 verrà annullata."), "NUMMAND", "DTAMAND",
                                    "IDMAND", "OGGETTO", "RptDistintaMand.rtm", 'S', "pkGestStampeSpese", "fnCFStampaDistMandAnnulla",
                                    "CFMANDATI", "CFSTORNIMAND", "CFSTAMPADISTMAND", "VWPRNCFSTAMPADISTMANDTEST", "VWPRNCFSTAMPADISTMAND",
                                    {L("IMPCOMP"), L("IMPCOMPEURO"), L("IMPRES"), L("IMPRESEURO"), L("IMPRIT"), L("IMPNETTO"), L("IMPCOMPPREC"),
                                     L("IMPRESPREC"), L("IMPCOMPTOT"), L("IMPRESTOT")}};
    return side;
}

namespace {

// The greatest and smallest list number of a year, over the ordinary, annulment and reduction lists
// (one numbering).
QString ListNumbersSql(const TDistintaSide& s, const char* aggregate)
{
    const QString key = QString::fromLatin1(s.key);
    // Each branch has its own year parameter, so callers must set ESER1 to ESER4 alike. Reductions
    // take their year from the order they belong to, through the join. The aggregate runs in each
    // branch and again over the four results, skipping nulls: with MAX, 12, 3, null and 14 give
    // 14. A year without lists still gives one row, holding null.
    return QStringLiteral("SELECT %1(N) AS NUMDIST FROM (SELECT %1(NUMDISTINTA) AS N FROM %2 WHERE ESER = :ESER1 "
                          "UNION ALL SELECT %1(NUMDISANN) FROM %2 WHERE ESER = :ESER2 "
                          "UNION ALL SELECT %1(s.NUMDISSTOR) FROM %3 s JOIN %2 r ON r.%4 = s.%4 WHERE r.ESER = :ESER3 "
                          "UNION ALL SELECT %1(NUMDISTINTA) FROM %5 WHERE ESER = :ESER4) q")
        .arg(QString::fromLatin1(aggregate), QString::fromLatin1(s.orders), QString::fromLatin1(s.reductions), key, QString::fromLatin1(s.lists));
}

// Called before the dataset is opened. One set of date names serves both sides, so a dataset may
// be told of columns it does not select: QDistinte has only DTADISTINTA of the four.
void TypeListColumns(const TDistintaSide& s, TCVOraDataSet* d)
{
    for (const QString& a : s.amounts)
        d->setColumnType(a, FieldType::Amount);
    for (const char* t : {"DATAREV", "DATAMAND", "DTADISTINTA", "DTAANN"})
        d->setColumnType(L(t), FieldType::Date);
}

} // namespace

// The driver is for the process and not for one form: it holds for each later Run, on either side,
// until it is replaced.
TFormStampaDistinta::Driver TFormStampaDistinta::SetDriver(Driver driver) { return print::ReplaceHook(g_driver, std::move(driver)); }

TFormStampaDistinta::FileChooser TFormStampaDistinta::SetFileChooser(FileChooser chooser)
{
    return print::ReplaceHook(g_chooser, std::move(chooser));
}

// Setup comes first, so that the user's name is in place before the form is shown. The hook
// captures the form by reference, which is sound because the caller owns the form and runModal is
// called within this method.
void TFormStampaDistinta::Run(TFormStampaDistinta& form, const QString& caption, const QString& user)
{
    form.Setup(caption, user);
    form.runModal(g_driver ? std::function<void()>([&form] { g_driver(form); }) : std::function<void()>());
}

// The queries are created before the widgets, and retranslateUi comes last because it ties DBTree
// to DSQuery and reads controls that buildUi makes.
TFormStampaDistinta::TFormStampaDistinta(const TDistintaSide& side, const TDistintaData& data, QWidget* parent)
    : print::TPrintWizard(L(side.formName), ListSession(), parent), m_side(side), m_data(data)
{
    TCVOraSession* session = ListSession();
    const auto query = [&](TCVOraQuery*& q, TDataSource*& source, const char* name, const QString& sql) {
        q = new TCVOraQuery(session, sql, this);
        q->setObjectName(QString::fromLatin1(name));
        source = new TDataSource(q, this);
    };
    // the recorded lists of the year
    query(QDistinte, DSDistinte, side.listsQuery,
          QStringLiteral("SELECT NUMDISTINTA AS ID, NUMDISTINTA, DTADISTINTA, %1, %2 FROM %3 WHERE ESER = :ESER ORDER BY NUMDISTINTA")
              .arg(side.amounts.at(0), side.amounts.at(2), L(side.lists)));
    TypeListColumns(side, QDistinte);
    // Has no statement yet: Calcola sets it once the number of the list or the name of the
    // server's view is known.
    query(Query, DSQuery, "Query", QString());
    // The key of the order identifies a node; LeftOut reads the selected nodes by it and
    // retranslateUi selects them again by it.
    Query->setKeyFields(L(side.key));
    // Fills ANNULLATA, the field Calcola adds to this query, for the fourth part of a node's
    // caption. A payment order both reduced and annulled gets the two texts one after the other,
    // the reduction first; with neither date the field is not set. Only the flag is captured, by
    // value, so the handler does not depend on the form.
    Query->setOnCalcFields([payments = side.payments](TDataSet& d) {
        // a payment order is annulled (masculine), a collection order annullata; a payment order's
        // reduction is shown too
        QString shown;
        const TField* reversed = payments ? d.findField(L("DTASTOR")) : nullptr;
        if (reversed && !reversed->isNull())
            shown += tr(" Stornato il ") + FormatDate(reversed->asDate());
        const TField* annulled = d.findField(L("DTAANN"));
        if (annulled && !annulled->isNull())
            shown += (payments ? tr(" Annullato il ") : tr(" Annullata il ")) + FormatDate(annulled->asDate());
        if (!shown.isEmpty())
            d.fieldByName(L("ANNULLATA"))->setAsString(shown);
    });
    buildUi();
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

// Covers a form destroyed without passing through done. closeData sets m_closed, so a list already
// settled there is not settled again.
TFormStampaDistinta::~TFormStampaDistinta()
{
    if (!m_closed) {
        recordOrDiscard();
        closeData();
    }
}

// The pages are built together because they read each other's controls: Calcola, run from TS2,
// passes the choice of TS1 and the list numbers of TS3 to the server, and ChkStpPersS on TS2 ticks
// ChkStpPers on TS3.
void TFormStampaDistinta::buildUi()
{
    TS1 = buildTs1();
    TS2 = buildTs2();
    TS3 = buildTs3();
    buildFrame({TS1, TS2, TS3}, L("Gestione"));
}

QWidget* TFormStampaDistinta::buildTs1()
{
    auto* page = new QWidget(this);
    page->setObjectName(L("TS1"));
    auto* row = new QHBoxLayout(page);
    row->addWidget(buildImage(page, L("Immagini/AutoCompos80.bmp")));
    auto* column = new QVBoxLayout;
    auto* title = TrCaption(new QLabel(page), QT_TR_NOOP("Stampa"), tr);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 6);
    title->setFont(big);
    column->addWidget(title);
    auto* subtitle = TrCaption(new QLabel(page), m_side.subtitle, tr);
    subtitle->setFont(big);
    column->addWidget(subtitle);
    LblScelta = TrCaption(new QLabel(page),
        QT_TR_NOOP("Scegliere la prima opzione nel caso di Prima Stampa, la seconda per le successive."), tr);
    LblScelta->setObjectName(L("LblScelta"));
    LblScelta->setWordWrap(true);
    column->addWidget(LblScelta);
    // Has to come before the lines that use CVRGScelta for the tooltip, the layout and the signal.
    buildChoice(page);
    SetTrCaption(CVRGScelta, QT_TR_NOOP("Scegliere la prima opzione nel caso di Prima Stampa, la seconda per le successive."), tr,
                 CaptionRole::ToolTip);
    column->addWidget(CVRGScelta);
    column->addStretch(1);
    row->addLayout(column, 1);
    // setButtons asks Reprint() whether to show BtnModReport, so a change of the choice has to run
    // it again.
    connect(CVRGScelta, &controls::TCVRadioGroup::OnChange, this, [this] { setButtons(); });
    return page;
}

// Builds the page of a new list: the choice of orders on the left, the tree of the prepared orders
// in the middle, the commands on the right. Most controls work in one of two states, before and
// after Calcola has prepared a list, and setButtons switches between them.
QWidget* TFormStampaDistinta::buildTs2()
{
    auto* page = new QWidget(this);
    page->setObjectName(L("TS2"));
    auto* v = new QVBoxLayout(page);
    ToolBarLang = new QToolBar(page);
    ToolBarLang->setObjectName(L("ToolBarLang"));
    FrmFramLang1 = new forms::TFrmFramLang(ToolBarLang);
    FrmFramLang1->setObjectName(L("FrmFramLang1"));
    ToolBarLang->addWidget(FrmFramLang1);
    v->addWidget(ToolBarLang);

    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    GBEsercizioS = TrCaption(new QGroupBox(page), QT_TR_NOOP(" Esercizio "), tr);
    GBEsercizioS->setObjectName(L("GBEsercizioS"));
    CVEEsercizioS = new controls::TCVEdit(GBEsercizioS);
    CVEEsercizioS->setObjectName(L("CVEEsercizioS"));
    // The year is not typed: pageDefaults writes it from the work date, together with the masks of
    // the two dates, so that the three agree.
    CVEEsercizioS->setReadOnly(true);
    (new QHBoxLayout(GBEsercizioS))->addWidget(CVEEsercizioS);
    left->addWidget(GBEsercizioS);

    GBPeriodo = TrCaption(new QGroupBox(page), QT_TR_NOOP(" Periodo "), tr);
    GBPeriodo->setObjectName(L("GBPeriodo"));
    auto* period = new QGridLayout(GBPeriodo);
    QPushButton* dal = LookUpLink(GBPeriodo, "LblDal", QT_TR_NOOP("Dal"), tr);
    QPushButton* al = LookUpLink(GBPeriodo, "LblAl", QT_TR_NOOP("Al"), tr);
    CVEDataInizio = new controls::TCVEdit(GBPeriodo);
    CVEDataInizio->setObjectName(L("CVEDataInizio"));
    CVEDataFine = new controls::TCVEdit(GBPeriodo);
    CVEDataFine->setObjectName(L("CVEDataFine"));
    for (controls::TCVEdit* e : { CVEDataInizio, CVEDataFine }) {
        e->SetMandatory(true);
        // a date whole, "01/01/2031"
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(L("00/00/0000")) + 16);
    }
    period->addWidget(dal, 0, 0);
    period->addWidget(CVEDataInizio, 0, 1);
    period->addWidget(al, 0, 2);
    period->addWidget(CVEDataFine, 0, 3);
    left->addWidget(GBPeriodo);

    GBOrdinativi = TrCaption(new QGroupBox(page), m_side.ordersCaption, tr);
    GBOrdinativi->setObjectName(L(m_side.ordersBox));
    auto* orders = new QGridLayout(GBOrdinativi);
    QPushButton* da = LookUpLink(GBOrdinativi, m_side.payments ? "LblDaMand" : "LblDaRev", QT_TR_NOOP("Da"), tr);
    QPushButton* a = LookUpLink(GBOrdinativi, m_side.payments ? "LblAMand" : "LblARev", QT_TR_NOOP("A"), tr);
    const auto orderEdit = [&](controls::TCVEdit*& e, const char* name, QLabel*& label, const char* labelName, int row, QPushButton* link) {
        e = new controls::TCVEdit(GBOrdinativi);
        e->setObjectName(QString::fromLatin1(name));
        // The pattern admits an empty field as well as up to nine digits, so CheckNewList still
        // has to test that the text converts to a number.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,9}")), e));
        e->SetMandatory(true);
        // the orders that may enter the list: printed, of the year and the period
        e->SetLookupSource(m_data.candidatesSource);
        e->SetLookupField(L(m_side.number));
        e->EnabledValidation = true;
        e->SetValidateOnExit(true);
        label = new QLabel(GBOrdinativi);
        label->setObjectName(QString::fromLatin1(labelName));
        e->SetShowLabel(label);
        // The candidates carry the subject as OGGETTO on both sides, unlike the rows of a
        // collection orders' list, where it is OGGREVERSALE.
        e->ShowField = L("OGGETTO");
        orders->addWidget(link, row, 0);
        orders->addWidget(e, row, 1);
        orders->addWidget(label, row, 2);
    };
    orderEdit(CVEOrdInizio, m_side.firstEdit, LblDesOrdInizio, m_side.firstLabel, 0, da);
    orderEdit(CVEOrdFine, m_side.lastEdit, LblDesOrdFine, m_side.lastLabel, 1, a);
    orders->setColumnStretch(2, 1);
    left->addWidget(GBOrdinativi);

    // buildFilters returns a grid that this page continues from row 2 on, so another filter row
    // added there would collide with the copies.
    QGridLayout* filters = buildFilters(page);
    filters->addWidget(TrCaption(new QLabel(page), QT_TR_NOOP("Numero copie :"), tr), 2, 0);
    EdtNumCopie = new QSpinBox(page);
    EdtNumCopie->setObjectName(L("EdtNumCopie"));
    // The same bounds that DefaultCopies accepts, so the default is not clamped when it is set.
    EdtNumCopie->setRange(1, 1000);
    filters->addWidget(EdtNumCopie, 2, 1);
    ChkStpFile = TrCaption(new QCheckBox(page), QT_TR_NOOP("Stampa su file PDF"), tr);
    ChkStpFile->setObjectName(L("ChkStpFile"));
    filters->addWidget(ChkStpFile, 3, 0, 1, 2);
    ChkStpPersS = TrCaption(new QCheckBox(page), QT_TR_NOOP("Stampa Personalizzata"), tr);
    ChkStpPersS->setObjectName(L("ChkStpPersS"));
    filters->addWidget(ChkStpPersS, 4, 0, 1, 2);
    left->addLayout(filters);
    BtnRicalcola = TrCaption(new QPushButton(page), m_side.compute, tr);
    BtnRicalcola->setObjectName(L("BtnRicalcola"));
    BtnRicalcola->setAutoDefault(false);
    left->addWidget(BtnRicalcola);
    body->addLayout(left);

    DBTree = new controls::TCVDBTreeView(page);
    DBTree->setObjectName(L(m_side.tree));
    // collection orders may be left out of a prepared list; a payment orders' list is made whole
    DBTree->setSelectionMode(m_side.payments ? QAbstractItemView::NoSelection : QAbstractItemView::ExtendedSelection);
    // DTAANN has to stay among the columns of both statements Calcola gives to Query, or annulled
    // orders lose their red. A null date and an empty text both count as not annulled.
    DBTree->SetOnDrawNode([](const controls::TCVDBTreeView::Node& node, bool, QFont&, QColor& color) {
        const QVariant annulled = node.values.value(L("DTAANN"));
        if (annulled.isValid() && !annulled.isNull() && !annulled.toString().isEmpty())
            color = Qt::red;
    });
    body->addWidget(DBTree, 1);

    auto* bars = new QVBoxLayout;
    auto* menu = TrCaption(new QGroupBox(page), QT_TR_NOOP("Menù Gestione"), tr);
    auto* menuLayout = new QVBoxLayout(menu);
    auto* special = TrCaption(new QGroupBox(page), QT_TR_NOOP("Funzioni Speciali"), tr);
    auto* specialLayout = new QVBoxLayout(special);
    const auto command = [&](QPushButton*& b, QVBoxLayout* layout, QWidget* parent, const char* name, const char* caption) {
        b = TrCaption(new QPushButton(parent), caption, tr);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        layout->addWidget(b);
    };
    command(BtnAbbandonaS, menuLayout, menu, "BtnAbbandonaS", QT_TR_NOOP("Abbandona"));
    command(BtnAnteprimaS, menuLayout, menu, "BtnAnteprimaS", QT_TR_NOOP("Anteprima"));
    command(BtnStampaS, menuLayout, menu, "BtnStampaS", QT_TR_NOOP("Stampa"));
    command(BtnAnnullaDistinta, specialLayout, special, "BtnAnnullaDistinta", QT_TR_NOOP("Annulla Ultima Distinta"));
    bars->addWidget(menu);
    bars->addWidget(special);
    bars->addStretch(1);
    body->addLayout(bars);
    v->addLayout(body, 1);
    fcStatusBarTs2 = new controls::TCVStatusBar(page);
    fcStatusBarTs2->setObjectName(L("fcStatusBarTs2"));
    fcStatusBarTs2->AddPanel(L("Hint"));
    v->addWidget(fcStatusBarTs2);

    // The first argument of lookUpOrder tells which end of the range is filled, the second whether
    // the look-up starts from the date or from the order's number.
    connect(dal, &QPushButton::clicked, this, [this] { lookUpOrder(true, true); });
    connect(al, &QPushButton::clicked, this, [this] { lookUpOrder(false, true); });
    connect(da, &QPushButton::clicked, this, [this] { lookUpOrder(true, false); });
    connect(a, &QPushButton::clicked, this, [this] { lookUpOrder(false, false); });
    for (controls::TCVEdit* e : {CVEDataInizio, CVEDataFine})
        connect(e, &controls::TCVEdit::OnExit, this, [this, e] { datesLeft(e); });
    connect(BtnRicalcola, &QPushButton::clicked, this, [this] { Calcola(); });
    connect(BtnAbbandonaS, &QPushButton::clicked, this, [this] { Abbandona(); });
    connect(BtnAnteprimaS, &QPushButton::clicked, this, [this] { AnteprimaNew(); });
    connect(BtnStampaS, &QPushButton::clicked, this, [this] { StampaNew(); });
    connect(BtnAnnullaDistinta, &QPushButton::clicked, this, [this] { AnnullaUltimaDistinta(); });
    connect(ChkStpFile, &QCheckBox::toggled, this, [this](bool on) { StampaSuFile(on); });
    connect(ChkStpPersS, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            ChkStpPers->setChecked(true);
    });
    return page;
}

// Builds the reprint page. It works only on lists already recorded, so it needs no tree and has no
// prepared state: the range of list numbers is read when a command is clicked.
QWidget* TFormStampaDistinta::buildTs3()
{
    auto* page = new QWidget(this);
    page->setObjectName(L("TS3"));
    auto* v = new QVBoxLayout(page);
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* yearBox = TrCaption(new QGroupBox(page), QT_TR_NOOP(" Esercizio "), tr);
    CVEEsercizioR = new controls::TCVEdit(yearBox);
    CVEEsercizioR->setObjectName(L("CVEEsercizioR"));
    CVEEsercizioR->setReadOnly(true);
    (new QHBoxLayout(yearBox))->addWidget(CVEEsercizioR);
    left->addWidget(yearBox);
    auto* lists = TrCaption(new QGroupBox(page), QT_TR_NOOP(" Distinta "), tr);
    auto* g = new QGridLayout(lists);
    QPushButton* da = LookUpLink(lists, "LblDaDist", QT_TR_NOOP("Da"), tr);
    QPushButton* a = LookUpLink(lists, "LblADist", QT_TR_NOOP("A"), tr);
    const auto listEdit = [&](controls::TCVEdit*& e, const char* name, int row, QPushButton* link) {
        e = new controls::TCVEdit(lists);
        e->setObjectName(QString::fromLatin1(name));
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,9}")), e));
        e->SetMandatory(true);
        g->addWidget(link, row, 0);
        g->addWidget(e, row, 1);
    };
    listEdit(CVEDistintaInizio, "CVEDistintaInizio", 0, da);
    listEdit(CVEDistintaFine, "CVEDistintaFine", 1, a);
    left->addWidget(lists);
    ChkStpPers = TrCaption(new QCheckBox(page), QT_TR_NOOP("Stampa Personalizzata"), tr);
    ChkStpPers->setObjectName(L("ChkStpPers"));
    left->addWidget(ChkStpPers);
    BtnModReport = TrCaption(new QPushButton(page), QT_TR_NOOP("Modifica Report"), tr);
    BtnModReport->setObjectName(L("BtnModReport"));
    BtnModReport->setAutoDefault(false);
    left->addWidget(BtnModReport);
    left->addStretch(1);
    body->addLayout(left, 1);
    auto* menu = TrCaption(new QGroupBox(page), QT_TR_NOOP("Menù Gestione"), tr);
    auto* menuLayout = new QVBoxLayout(menu);
    const auto command = [&](QPushButton*& b, const char* name, const char* caption) { b = CommandButton(menu, menuLayout, name, caption, tr); };
    command(BtnAbbandonaR, "BtnAbbandonaR", QT_TR_NOOP("Abbandona"));
    command(BtnAnteprimaR, "BtnAnteprimaR", QT_TR_NOOP("Anteprima"));
    command(BtnStampaR, "BtnStampaR", QT_TR_NOOP("Stampa"));
    menuLayout->addStretch(1);
    body->addWidget(menu);
    v->addLayout(body, 1);
    fcStatusBarTs3 = new controls::TCVStatusBar(page);
    fcStatusBarTs3->setObjectName(L("fcStatusBarTs3"));
    fcStatusBarTs3->AddPanel(L("Hint"));
    v->addWidget(fcStatusBarTs3);

    connect(da, &QPushButton::clicked, this, [this] { lookUpList(true); });
    connect(a, &QPushButton::clicked, this, [this] { lookUpList(false); });
    // Nothing is prepared on this page, so giving up only puts the proposed range of lists back.
    connect(BtnAbbandonaR, &QPushButton::clicked, this, [this] { ComputeListRange(); });
    connect(BtnAnteprimaR, &QPushButton::clicked, this, [this] { AnteprimaReprint(); });
    connect(BtnStampaR, &QPushButton::clicked, this, [this] { StampaReprint(); });
    connect(BtnModReport, &QPushButton::clicked, this, [this] { ModificaReport(); });
    return page;
}

// The caption is kept for the look-ups; the window title comes from retranslateUi, which depends
// on the page and the choice instead. The user's name goes to the look-ups and the status bar.
void TFormStampaDistinta::Setup(const QString& caption, const QString& user)
{
    m_caption = caption;
    m_user = user;
    retranslateUi();
}

// Puts the form in its initial state each time it is shown. Clearing m_closed matters for a form
// shown again: while it is set, done and the destructor neither settle a list nor close the data.
void TFormStampaDistinta::FormShow()
{
    m_shown = true;
    m_prepared = m_printed = m_discarded = m_closed = m_printConfirmed = false;
    const int year = CurrentWorkDate().year();
    // Closed before its year is changed and opened again after it. It feeds the look-up of lists
    // on TS3.
    QDistinte->close();
    QDistinte->paramByName(L("ESER")).setValue(year);
    QDistinte->open();
    openFilters();
    showPage(TS1);
    forms::HideWaitFrame();
}

// A language set in m_language wins over the one chosen in the language bar.
QChar TFormStampaDistinta::PrintLanguage() const { return m_language.isNull() ? print::PrintLanguageOf(FrmFramLang1) : m_language; }

void TFormStampaDistinta::BtnNextClick()
{
    if (CurrentPage() == TS1)
        showPage(Reprint() ? TS3 : TS2);
}

// With a new list prepared there is no way back: the server already holds it, and it has to be
// printed or given up from TS2 first.
void TFormStampaDistinta::BtnPriorClick()
{
    if (CurrentPage() == TS1 || (CurrentPage() == TS2 && m_prepared))
        return;
    // Drops what a reprint had opened; prepareReprint opens both tables afresh for each command.
    m_data.rows->close();
    m_data.heads->close();
    showPage(TS1);
}

// The page is switched first because setButtons and retranslateUi ask CurrentPage(). The defaults
// come before the buttons, whose state depends on the choice that pageDefaults sets back on TS1.
void TFormStampaDistinta::showPage(QWidget* page)
{
    WizardPages->setCurrentWidget(page);
    pageDefaults(page);
    setButtons();
    retranslateUi();
}

// Writes the starting values of the page entered; Abbandona uses it too, to start TS2 again. For a
// work date in 2024 the period becomes 01/01/2024 to 31/12/2024.
void TFormStampaDistinta::pageDefaults(QWidget* page)
{
    const int year = CurrentWorkDate().year();
    if (page == TS1) {
        CVRGScelta->SetItemIndex(0);
    } else if (page == TS2) {
        CVEEsercizioS->SetText(QString::number(year));
        // The masks carry the year as fixed text, so they are set before the dates are written
        // into the fields.
        for (controls::TCVEdit* e : {CVEDataInizio, CVEDataFine})
            e->SetEditMask(YearDateMask(year));
        CVEDataInizio->SetText(L("01/01/") + QString::number(year));
        CVEDataFine->SetText(L("31/12/") + QString::number(year));
        // Comes last on this page because it reads the year and both dates back from the fields
        // just filled.
        ComputeOrderRange();
    } else {
        // Written before the call below, which takes its year from this field.
        CVEEsercizioR->SetText(QString::number(year));
        ComputeListRange();
    }
}

// Works out the controls from the page, the choice and the flags and not from their former state,
// so it can be called after any step that changes one of these.
void TFormStampaDistinta::setButtons()
{
    QWidget* page = CurrentPage();
    const bool onTs2 = page == TS2;
    BtnNext->setEnabled(page == TS1);
    BtnNext->setVisible(page == TS1);
    BtnPrior->setEnabled(page != TS1 && !(onTs2 && m_prepared));
    // Off from the moment a print is confirmed until its result is known. reject tests this same
    // button, so Escape is blocked for the same time.
    BtnAnnulla->setEnabled(!m_printConfirmed);
    // Only while nothing is prepared: a list just calculated is given up through "Abbandona" or
    // "Annulla" and not as the last list of the year.
    BtnAnnullaDistinta->setEnabled(onTs2 && !m_prepared);
    BtnModReport->setVisible(Reprint() && print::IsUtenteStampePers(ListSession(), GetSessionCode()));
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    const bool custom = print::EsisteReportPers(print::PrintOptions(), L(m_side.templateName), &menu, false);
    ChkStpPers->setVisible(custom);
    ChkStpPersS->setVisible(custom);
    ChkStpPers->setChecked(custom);
    ChkStpPersS->setChecked(custom);
    ToolBarLang->setVisible(print::IsInstallazioneBilingue(print::PrintOptions()));
    // No preview when the output goes to a file; StampaSuFile applies the same rule when the box
    // is toggled.
    BtnAnteprimaS->setEnabled(m_prepared && !ChkStpFile->isChecked());
    BtnStampaS->setEnabled(m_prepared);
    ChkStpFile->setEnabled(m_prepared);
    // while a list is prepared its choice stays as it was calculated
    for (QWidget* w : std::initializer_list<QWidget*>{BtnRicalcola, GBEsercizioS, GBPeriodo, GBOrdinativi})
        w->setEnabled(!m_prepared);
    // a list of payment orders made is given up by "Abbandona"
    BtnAbbandonaS->setEnabled(!m_prepared || m_side.payments);
}

// Gives up the prepared list and puts the page back to its starting values. A payment orders' list
// exists on the server already, so it is annulled first; if that fails the method returns and the
// list stays prepared, still there to be printed. With nothing prepared it only resets the fields.
void TFormStampaDistinta::Abbandona()
{
    if (m_prepared) {
        if (!m_side.payments || m_printConfirmed || !annulList(m_listNumber, m_listYear))
            return;
        clearList();
    }
    // Called directly because setChecked(false) emits toggled only when the box was ticked; this
    // way the copies are reset in both cases.
    StampaSuFile(false);
    ChkStpFile->setChecked(false);
    pageDefaults(TS2);
    setButtons();
}

// Proposes the first and last order that may enter a list in the period typed. It reads the first
// and the last row of the candidates, so it relies on their being sorted by the order's number.
// Both ends of the period are included. Without both dates it warns and leaves the former range as
// it was.
void TFormStampaDistinta::ComputeOrderRange()
{
    TCVOraQuery* orders = m_data.candidates;
    const std::optional<QDate> from = DateOf(CVEDataInizio), to = DateOf(CVEDataFine);
    if (!from || !to) {
        ShowMsgDlg(windowTitle(), tr("Le date di inizio e fine devono essere avvalorate"), IconWarning, BtnOk);
        return;
    }
    // Closed before the filter and its parameters change, so the rows read below belong to the new
    // period.
    orders->close();
    orders->setFilterSql(QStringLiteral("ESER = :ESERDIST AND %1 >= :DTADADIST AND %1 <= :DTAADIST").arg(L(m_side.date)));
    orders->paramByName(L("ESERDIST")).setValue(CVEEsercizioS->GetText().trimmed().toInt());
    orders->paramByName(L("DTADADIST")).setValue(from->toString(Qt::ISODate));
    orders->paramByName(L("DTAADIST")).setValue(to->toString(Qt::ISODate));
    orders->open();
    // 0 to 0 marks a period without orders; CheckNewList refuses it because the first number must
    // be at least 1.
    if (orders->isEmpty()) {
        CVEOrdInizio->SetText(L("0"));
        CVEOrdFine->SetText(L("0"));
    } else {
        orders->first();
        CVEOrdInizio->SetText(orders->fieldByName(L(m_side.number))->asString());
        orders->last();
        CVEOrdFine->SetText(orders->fieldByName(L(m_side.number))->asString());
    }
    // Validation otherwise runs when the user leaves a field. Numbers written by code have to be
    // validated here for the labels beside them to show the matching subjects.
    CVEOrdInizio->Validate();
    CVEOrdFine->Validate();
    EdtNumCopie->setValue(ChkStpFile->isChecked() ? 1 : DefaultCopies());
}

// Runs when either date is left. The interval check comes first, so the order range is computed
// from the dates as the check leaves them. With a list prepared nothing is touched, since its
// choice has to stay as calculated.
void TFormStampaDistinta::datesLeft(controls::TCVEdit* left)
{
    if (m_prepared)
        return;
    // a range that cannot be tested is said so by the order range's own computation
    if (DateOf(CVEDataInizio) && DateOf(CVEDataFine))
        print::ControllaIntervalloDate(left, CVEDataInizio, CVEDataFine, L(m_side.date), m_data.candidates);
    ComputeOrderRange();
}

// Tests what Calcola needs; preview and print ask it again. 7 to 7 is a good range; 5 to 3, 0 to 0
// and an empty field are refused.
bool TFormStampaDistinta::CheckNewList() const
{
    bool okFirst = false, okLast = false;
    // An empty text leaves okFirst false, so the 0 it converts to is not taken for a number typed.
    const qlonglong first = CVEOrdInizio->GetText().trimmed().toLongLong(&okFirst);
    const qlonglong last = CVEOrdFine->GetText().trimmed().toLongLong(&okLast);
    // no order is numbered 0: a period without orders has nothing to prepare
    return okFirst && okLast && first >= 1 && last >= first && !CVEEsercizioS->GetText().trimmed().isEmpty() && DateOf(CVEDataInizio) &&
           DateOf(CVEDataFine);
}

// ComputeListRange leaves both fields empty for a year without lists; the conversion then fails
// and the reprint is refused.
bool TFormStampaDistinta::CheckReprint() const
{
    bool okFirst = false, okLast = false;
    const qlonglong first = CVEDistintaInizio->GetText().trimmed().toLongLong(&okFirst);
    const qlonglong last = CVEDistintaFine->GetText().trimmed().toLongLong(&okLast);
    return okFirst && okLast && last >= first && !CVEEsercizioR->GetText().trimmed().isEmpty();
}

// Has the server prepare the list, opens it in heads, rows and the tree, and returns true when it
// holds at least one row. For payment orders fnCFStampaDistMand makes the list at once and returns
// its number. For collection orders fnVWDistReversali prepares rows for this session and returns a
// number and the names of two views.
bool TFormStampaDistinta::Calcola()
{
    if (!CheckNewList()) {
        ShowMsgDlg(tr("Stampa Distinta"), m_side.payments ? tr("Non sono stati inseriti tutti i valori per il calcolo")
                                                          : tr("Dati per il calcolo non inseriti o errati"),
                   IconWarning, BtnOk);
        return false;
    }
    // The session code and the year are kept as they are now: later calls that exclude orders,
    // record or annul have to name the same session and year under which the list was prepared.
    m_sessionCode = GetSessionCode();
    m_listYear = CVEEsercizioS->GetText().trimmed();
    // Both tables are opened further down, and the column types have to be known by then.
    TypeListColumns(m_side, m_data.rows);
    TypeListColumns(m_side, m_data.heads);
    TCVOraTable* detail = m_data.rows;
    bool opened = false;
    if (m_side.payments) {
        // The lock is asked for before the server makes the list; without it no list is made.
        if (!lockLists())
            return false;
        // The order is that of the stored function's parameters, and "?" keeps the place of a
        // value the call writes back. Element 9 comes back as the number of the list, so an
        // argument inserted before it means changing that index too.
        QStringList args{m_sessionCode,
                         m_listYear,
                         CurrentWorkDate().toString(L("dd/MM/yyyy")),
                         CVEOrdInizio->GetText().trimmed(),
                         CVEOrdFine->GetText().trimmed(),
                         BlankEmptyDate(CVEDataInizio->GetText()).trimmed(),
                         BlankEmptyDate(CVEDataFine->GetText()).trimmed(),
                         CBUtente->LookupValue(),
                         CbGruppo->LookupValue(),
                         L("?"),
                         L("?")};
        // a refusal has been shown by the call; the lock stays with the form until it closes
        if (!CallStoredFunction(ListProc(), L(m_side.package), L("fnCFStampaDistMand"), args) || args.at(9).trimmed().isEmpty()) {
            setButtons();
            return false;
        }
        m_listNumber = args.at(9).trimmed();
        // First and last are the same number, so just the list made now is opened.
        opened = openMadeLists(m_listYear, m_listNumber, m_listNumber);
    } else {
        // Same convention as for payment orders, with three values coming back: element 12 is the
        // number of the list, 13 the view of the rows, 14 the view of the heads.
        QStringList args{m_sessionCode,
                         m_listYear,
                         CurrentWorkDate().toString(L("dd/MM/yyyy")),
                         CVEOrdInizio->GetText().trimmed(),
                         CVEOrdFine->GetText().trimmed(),
                         BlankEmptyDate(CVEDataInizio->GetText()).trimmed(),
                         BlankEmptyDate(CVEDataFine->GetText()).trimmed(),
                         CVRGScelta->GetValue().trimmed(),
                         CVEDistintaInizio->GetText().trimmed(),
                         CVEDistintaFine->GetText().trimmed(),
                         CBUtente->LookupValue(),
                         CbGruppo->LookupValue(),
                         L("?"),
                         L("?"),
                         L("?")};
        if (!CallStoredFunction(ListProc(), L(m_side.package), L("fnVWDistReversali"), args))
            return false;
        m_listNumber = args.at(12);
        // Kept beyond this method because the tree's statement reads the first view and closeData
        // hands both to EliminaVista at the end.
        m_views = args.mid(13, 2);
        detail->close();
        // The filter is switched off, replaced and switched on again. The session code passes
        // through a number on its way into the filter text, so nothing but a number can get in.
        detail->setFiltered(false);
        // what the session prepared, and nothing of another's
        detail->setFilter(L("CODSES = ") + QString::number(m_sessionCode.toLongLong()));
        detail->setFiltered(true);
        opened = OpenMovementPrintTable(detail, m_views.value(0), L("NUMDISTINTA;NUMREV"), L("NUMDISTINTA"),
                                        {L("MOTIVAZANN"), L("DESANAGRCAP"), L("OGGREVERSALE")}) &&
                 OpenMovementPrintTable(m_data.heads, m_views.value(1), L("NUMDISTINTA"), L("NUMDISTINTA"), {});
    }
    if (opened && !detail->isEmpty()) {
        m_prepared = true;
        Query->close();
        Query->setLanguageFields({L(m_side.subject)});
        // after the language columns, which start the fields anew
        Query->addCalcField(L("ANNULLATA"), FieldType::Text, 60);
        Query->setColumnType(L("DTAANN"), FieldType::Date);
        if (m_side.payments)
            Query->setColumnType(L("DTASTOR"), FieldType::Date);
        const QString number = L(m_side.number), key = L(m_side.key), subject = L(m_side.subject);
        // An order may have several rows in the view, and the grouping makes them one node. MAX
        // skips nulls, so one dated row is enough: null and 10 May give 10 May.
        if (m_side.payments) {
            // one node per order, with the date of its reduction when the list carries one
            Query->setSql(QStringLiteral("SELECT %1, %2, %3, MAX(DTASTOR) AS DTASTOR, MAX(DTAANN) AS DTAANN FROM %4 "
                                         "WHERE %1 IS NOT NULL AND NUMDISTINTA = :NUMDIST AND ESER = :ESERDIST GROUP BY %1, %2, %3 ORDER BY %1")
                              .arg(number, subject, key, L(m_side.rowsView)));
            Query->paramByName(L("NUMDIST")).setValue(m_listNumber.toLongLong());
            Query->paramByName(L("ESERDIST")).setValue(m_listYear.toInt());
        } else {
            // DISTINCT folds the repeated rows of an order into one node. CODSES is selected
            // because the filter set next tests it. The view's name can go only into the text, as
            // a name cannot be bound as a parameter.
            Query->setSql(QStringLiteral("SELECT DISTINCT %1, %2, %3, CODSES, DTAANN FROM %4 ORDER BY %1").arg(number, subject, key, m_views.value(0)));
            Query->setFilter(L("CODSES = ") + QString::number(m_sessionCode.toLongLong()));
            Query->setFiltered(true);
        }
        Query->open();
        DBTree->Rebuild();
        // the node that is current is not chosen: only what the user selects is left out
        DBTree->clearSelection();
    } else {
        ShowMsgDlg(tr("Stampa Distinta"), tr(m_side.noneFit), IconWarning, BtnOk);
    }
    setButtons();
    return m_prepared;
}

// Opens the payment orders' lists numbered first to last of a year, both ends included, with their
// rows. Calcola uses it for the one list just made and prepareReprint for a range. The rows are
// opened only if the heads could be, and the result tells whether both are open, not whether they
// hold anything.
bool TFormStampaDistinta::openMadeLists(const QString& year, const QString& first, const QString& last)
{
    const QString condition = L("ESER = :ESERD AND NUMDISTINTA >= :NUMDA AND NUMDISTINTA <= :NUMA");
    // Both views take the same condition, so one set of values serves them. The parameters are
    // bound after setFilterSql has brought their names in.
    const QVariantHash values{{L("ESERD"), year.toInt()}, {L("NUMDA"), first.toLongLong()}, {L("NUMA"), last.toLongLong()}};
    // the lists made, with their totals, and their rows as the report prints them
    const auto open = [&](TCVOraTable* t, const char* view, const QString& order, const QString& keys, const QStringList& languages) {
        // The tables belong to the caller and are used again and again: a filter or master link
        // left from an earlier opening would narrow the rows.
        t->close();
        t->setFiltered(false);
        t->setFilter(QString());
        t->setMasterSource(nullptr);
        t->setLanguageFields(languages);
        t->setTableName(L(view));
        t->setOrderFields(order);
        t->setKeyFields(keys);
        t->setFilterSql(condition);
        for (auto v = values.constBegin(); v != values.constEnd(); ++v)
            t->paramByName(v.key()).setValue(v.value());
        t->open();
        return t->active();
    };
    return open(m_data.heads, m_side.headsView, L("NUMDISTINTA"), L("NUMDISTINTA"), {}) &&
           open(m_data.rows, m_side.rowsView, L("NUMDISTINTA;PROGRESSIVO;RIGA"), L("NUMDISTINTA;RIGA"),
                {L("OGGETTO"), L("MOTIVAZANN"), L("DESANAGRCAP")});
}

bool TFormStampaDistinta::lockLists()
{
    // Set before the call and whatever its result, so that unlockLists sends the release even when
    // the lock was refused.
    m_lockAsked = true;
    QStringList args{L(m_side.lists), GetSessionCode()};
    return CallStoredFunction(ListProc(), L("pkUtilityCont"), L("fnRLkTab"), args);
}

// Sends one release for each time the flag was set: it is cleared before the call, so a second
// unlockLists does nothing. Collection orders' lists take no lock.
void TFormStampaDistinta::unlockLists()
{
    if (!m_side.payments || !m_lockAsked)
        return;
    m_lockAsked = false;
    QStringList args{L(m_side.lists), GetSessionCode()};
    CallStoredFunction(ListProc(), L("pkUtilityCont"), L("fnRlsTab"), args);
}

// Annuls a list on the server and then gives back the lock, if one was asked for. The result is
// that of the annulment alone; a failed release is not reported to the caller.
bool TFormStampaDistinta::annulList(const QString& number, const QString& year)
{
    QStringList args{number, year, GetSessionCode()};
    const bool done = CallStoredFunction(ListProc(), L(m_side.package), L(m_side.annul), args);
    // whatever the result: the next list is made under a new lock
    unlockLists();
    return done;
}

// Forgets the list on this side only; Abbandona calls it after the server has annulled it. Query
// is closed before the tree is rebuilt, so that the tree comes out empty.
void TFormStampaDistinta::clearList()
{
    m_prepared = false;
    m_listNumber.clear();
    Query->close();
    m_data.rows->close();
    m_data.heads->close();
    DBTree->Rebuild();
}

// A selected node means an order excluded, not one chosen. The tree of the payment orders takes no
// selection, so nothing is left out there.
QStringList TFormStampaDistinta::LeftOut() const { return print::SelectedKeys(DBTree, L(m_side.key)); }

// Applies the exclusion in the two places that have to agree: on the server, one call per order,
// and in the filter of the local rows. If a call fails it stops with the filter unchanged, and the
// callers do not print. Payment orders' lists are printed whole, so there is nothing to do for
// them.
bool TFormStampaDistinta::applyLeftOut()
{
    if (m_side.payments)
        return true;
    // the server's totals of the list leave them out too
    QStringList none{m_sessionCode, QString()};
    if (!CallStoredFunction(ListProc(), L(m_side.package), L("fnUpdCfStampaDistRev"), none))
        return false;
    const QStringList ids = LeftOut();
    // For session 812 with orders 40 and 57 selected the filter becomes "CODSES = 812 and IDREV <>
    // 40 and IDREV <> 57".
    QString filter = L("CODSES = ") + QString::number(m_sessionCode.toLongLong());
    for (const QString& id : ids) {
        QStringList args{m_sessionCode, id};
        if (!CallStoredFunction(ListProc(), L(m_side.package), L("fnUpdCfStampaDistRev"), args))
            return false;
        filter += L(" and IDREV <> ") + QString::number(id.toLongLong());
    }
    TCVOraTable* detail = m_data.rows;
    detail->setFiltered(false);
    detail->setFilter(filter);
    detail->setFiltered(true);
    // The heads carry the totals, so they are read again after the server has been told of the
    // exclusions; otherwise they would not match the filtered rows.
    m_data.heads->refresh();
    return true;
}

// Brings back the session's rows, including the orders left out for printing. BtnAnnullaClick and
// recordOrDiscard test whether the rows are empty, and with each order excluded the narrower
// filter would make the list seem empty to them.
void TFormStampaDistinta::restoreFilter()
{
    if (m_side.payments)
        return;
    TCVOraTable* detail = m_data.rows;
    detail->setFiltered(false);
    detail->setFilter(L("CODSES = ") + QString::number(m_sessionCode.toLongLong()));
    detail->setFiltered(true);
}

// A file is written once, so the copies go to 1 and are locked. Back on paper the default returns,
// not the number typed before.
void TFormStampaDistinta::StampaSuFile(bool on)
{
    EdtNumCopie->setValue(on ? 1 : DefaultCopies());
    EdtNumCopie->setEnabled(!on);
    BtnAnteprimaS->setEnabled(m_prepared && !on);
}

// The exclusions are applied only for the time of the preview. If applyLeftOut fails, produce is
// not called, but the filter is still restored.
bool TFormStampaDistinta::AnteprimaNew()
{
    if (!m_prepared || !CheckNewList())
        return false;
    // Override cursors are stacked, so this one needs its restoreOverrideCursor below: no return
    // may be put between the two.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = applyLeftOut() && produce(Device::Screen, false);
    restoreFilter();
    QApplication::restoreOverrideCursor();
    if (done) {
        m_printed = true;
        accept();
    }
    return done;
}

// Asks, prints the list or writes it to the PDF file, and closes the form when the output
// succeeded. If not, the form stays open with the list still prepared, so that the user can try
// again or give it up.
bool TFormStampaDistinta::StampaNew()
{
    if (!m_prepared || !CheckNewList()) {
        ShowMsgDlg(tr("Stampa Distinta"), tr("Dati per il calcolo non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    if (ShowMsgDlg(windowTitle(), tr("Confermi la stampa?"), IconWarning, BtnSi | BtnNo) != ResultYes)
        return false;
    // Set before any output begins, so that the list cannot be annulled by "Annulla" or Escape
    // while it is being printed.
    m_printConfirmed = true;
    setButtons();
    const bool done = applyLeftOut() && produce(ChkStpFile->isChecked() ? Device::PdfFile : Device::Printer, false);
    restoreFilter();
    if (done) {
        // Has to be set before accept, which runs done and with it recordOrDiscard: that method
        // would otherwise treat the list as not printed.
        m_printed = true;
        accept();
        return true;
    }
    // nothing went out (the dialog cancelled, the print or the file failed): the list may still be
    // printed again or given up with "Annulla"
    m_printConfirmed = false;
    setButtons();
    return false;
}

// Loads the template, fills its headings, runs the report over heads and rows and sends the
// document to the device. The caller must have opened and filtered both tables. False means that
// nothing went out, be it through an error, an empty list or a choice the user cancelled.
bool TFormStampaDistinta::produce(Device device, bool reprint)
{
    controls::TCVStatusBar* bar = CurrentPage() == TS2 ? fcStatusBarTs2 : fcStatusBarTs3;
    forms::ShowWaitFrame(bar, forms::WaitPrinting);
    // gone on every way out (hiding none is harmless)
    struct Hide {
        ~Hide() { forms::HideWaitFrame(); }
    } hide;
    const QChar language = PrintLanguage();
    // A box hidden by setButtons counts as off even when ticked. isHidden looks at the box's own
    // state; isVisible would also be false while its page or the window is not on screen.
    const bool custom = !(reprint ? ChkStpPers : ChkStpPersS)->isHidden() && (reprint ? ChkStpPers : ChkStpPersS)->isChecked();
    const print::OptionSource& options = print::PrintOptions();
    // a bilingual installation prints the payment orders' list in both languages, without the creditors' rows
    const bool bilingual = m_side.payments && print::IsInstallazioneBilingue(options);
    std::shared_ptr<report::ReportDefinition> t = bilingual ? print::LoadBilingualTemplate(this, L(m_side.templateName), custom)
                                                            : print::LoadFormTemplate(this, L(m_side.templateName), language, custom);
    if (!t)
        return false;
    // The file is asked for before the report is run, so cancelling costs nothing. "lista" becomes
    // "lista.pdf", while "lista.PDF" stays as typed.
    QString file;
    if (device == Device::PdfFile) {
        file = ChooseFile(this).trimmed();
        if (file.isEmpty())
            return false;
        // a name typed with its extension keeps it once
        if (!file.endsWith(L(".pdf"), Qt::CaseInsensitive))
            file += L(".pdf");
    }
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(language);
    const QStringList titles = print::GetIntestazioneEnteLingue(options, bilingual, &menu);
    // value() gives an empty text when the list of titles is shorter than expected, where at()
    // would fail.
    const QString title = titles.value(0);
    const auto set = [&](const char* name, const QString& text) {
        // A personal layout may lack a component; it is then passed over and the rest still
        // prints.
        if (auto* c = t->component(L(name)))
            c->text = text;
    };
    set("ppDataLavoro", CurrentWorkDate().toString(L("dd/MM/yyyy")));
    set("LabelComune", title);
    set("LabelSumComune", title);
    // For language '1' titles[0] goes to LabelComuneDeu and titles[1] to LabelComuneIta; for
    // another language they change places.
    if (bilingual) {
        // the first language's heading and the second's, in the order of the language menu
        const bool germanFirst = language == QLatin1Char('1');
        set("LabelComuneIta", titles.value(germanFirst ? 1 : 0));
        set("LabelComuneDeu", titles.value(germanFirst ? 0 : 1));
    }
    for (const char* image : {"StemmaComune", "StemmaSumComune"})
        if (auto* c = t->component(L(image)))
            print::CaricaStemma(options, *c);
    if (auto* c = t->component(L("ppBollo")))
        print::CaricaBollo(options, *c);
    print::ApplicaFormatoValuta(*t);
    TCVOraTable* head = m_data.heads;
    TCVOraTable* detail = m_data.rows;
    // The rows can be empty here although the list was prepared: when each order of a collection
    // orders' list is selected, applyLeftOut filters them all out. A reprint of numbers that yield
    // nothing ends here too.
    if (!head->active() || head->isEmpty() || !detail->active() || detail->isEmpty()) {
        ShowMsgDlg(windowTitle(), tr(m_side.allAnnulled), IconWarning, BtnOk);
        return false;
    }
    // Without the signatures module or the group GrpDistinta the report goes on without signatures
    // and no error is raised.
    if (print::TDMFirme* firme = print::TDMFirme::instance())
        if (report::Group* g = t->group(L("GrpDistinta")))
            firme->ImpostaFirmeDistinta(m_data.headsSource, *t, QLatin1Char(m_side.signatures), bilingual, g->footer);
    if (bilingual)
        print::AdattaReportBilingue(options, *t, language);
    // The names are those under which the report finds its data, so they have to match the
    // template. The runner gets only pointers to the two pipelines, which therefore have to live
    // until run has returned.
    report::DataSetPipeline heads(L("DBTestata"), head), rows(L("DBDettaglio"), detail);
    report::ReportRunner runner(t);
    runner.setPipeline(&heads);
    runner.setPipeline(&rows);
    report::RunResult r = runner.run();
    // The run has moved through the heads, so they are put back on their first row, also when the
    // run failed.
    head->first();
    if (!r) {
        ShowMsgDlg(windowTitle(), r.error, IconError, BtnOk);
        return false;
    }
    m_lastDocument = r.document;
    // the wait frame goes before the preview or the printer
    forms::HideWaitFrame();
    QString error;
    switch (device) {
    case Device::Screen:
        return report::showPreview(r.document, this);
    case Device::PdfFile:
        if (!report::exportPdf(*r.document, file, &error)) {
            ShowMsgDlg(windowTitle(), tr("Impossibile scrivere il file %1: %2").arg(file, error), IconError, BtnOk);
            return false;
        }
        ShowMsgDlg(windowTitle(), report::ReportPreview::writtenText(file), IconInfo, BtnOk);
        return true;
    case Device::Printer: {
        QPrinter printer(QPrinter::HighResolution);
        // a new list goes in the copies asked, with no dialog; a reprint asks
        printer.setCopyCount(reprint ? 1 : EdtNumCopie->value());
        // The reprint flag decides whether the print dialog is asked for. Only a failure is shown
        // as an error; a cancelled dialog returns false without a message, and the form stays
        // open.
        const report::PrintOutcome o = report::printDocument(*r.document, this, reprint, &error, &printer);
        if (o == report::PrintOutcome::Failed && !error.isEmpty())
            ShowMsgDlg(windowTitle(), error, IconError, BtnOk);
        return o == report::PrintOutcome::Printed;
    }
    }
    return false;
}

// Opens the recorded lists of the range typed for another print. Payment orders' lists are read
// straight from their views; for collection orders the server prepares two views, as in Calcola.
// m_prepared stays false, so closing the form neither records nor annuls anything.
bool TFormStampaDistinta::prepareReprint()
{
    if (!CheckReprint()) {
        ShowMsgDlg(tr("Ristampa Distinta"), tr("Dati per il calcolo non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    m_sessionCode = GetSessionCode();
    TypeListColumns(m_side, m_data.rows);
    TypeListColumns(m_side, m_data.heads);
    if (m_side.payments)
        return openMadeLists(CVEEsercizioR->GetText().trimmed(), CVEDistintaInizio->GetText().trimmed(), CVEDistintaFine->GetText().trimmed()) &&
               !m_data.heads->isEmpty();
    // The same function and positions as in Calcola, so results again come back in elements 12 to
    // 14. Here element 7 is a fixed "S" and the range is given by list numbers in 8 and 9, with
    // orders, dates, user and group left empty.
    QStringList args{m_sessionCode,
                     CVEEsercizioR->GetText().trimmed(),
                     CurrentWorkDate().toString(L("dd/MM/yyyy")),
                     QString(),
                     QString(),
                     QString(),
                     QString(),
                     L("S"),
                     CVEDistintaInizio->GetText().trimmed(),
                     CVEDistintaFine->GetText().trimmed(),
                     QString(),
                     QString(),
                     L("?"),
                     L("?"),
                     L("?")};
    if (!CallStoredFunction(ListProc(), L(m_side.package), L("fnVWDistReversali"), args))
        return false;
    m_views = args.mid(13, 2);
    m_data.rows->close();
    // A filter set by an earlier opening goes; unlike in Calcola, no filter on the session is put
    // in its place.
    m_data.rows->setFiltered(false);
    m_data.rows->setFilter(QString());
    return OpenMovementPrintTable(m_data.heads, m_views.value(1), L("NUMDISTINTA"), L("NUMDISTINTA"), {}) &&
           OpenMovementPrintTable(m_data.rows, m_views.value(0), L("NUMDISTINTA;NUMREV"), L("NUMDISTINTA"),
                          {L("MOTIVAZANN"), L("DESANAGRCAP"), L("OGGREVERSALE")});
}

// Leaves the form open after the preview, unlike AnteprimaNew, so the same range can then be
// printed.
bool TFormStampaDistinta::AnteprimaReprint()
{
    if (!prepareReprint()) {
        ShowMsgDlg(windowTitle(), tr(m_side.allAnnulled), IconWarning, BtnOk);
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = produce(Device::Screen, true);
    QApplication::restoreOverrideCursor();
    return done;
}

bool TFormStampaDistinta::StampaReprint()
{
    if (!prepareReprint())
        return false;
    const bool done = produce(Device::Printer, true);
    // a cancelled print dialog keeps the form open
    if (done)
        accept();
    return done;
}

bool TFormStampaDistinta::ModificaReport()
{
    // only for users who may change layouts: the button is shown to them alone
    if (BtnModReport->isHidden() || !prepareReprint())
        return false;
    // the template editor opens on the personal copy, or on the standard layout while there is none
    const bool custom = print::EditPersonalLayout(windowTitle(), print::PrintOptions(), L(m_side.templateName), PrintLanguage());
    // EditPersonalLayout tells whether a personal layout is in use after the editing; the box
    // follows at once, so the next print takes that layout.
    ChkStpPers->setVisible(custom);
    ChkStpPers->setChecked(custom);
    return custom;
}

// Proposes the smallest and greatest list number of the year on the page. With lists 3 to 14 the
// fields show 3 and 14. Without any the aggregate is null and the fields are left empty, not 0,
// which makes CheckReprint refuse.
void TFormStampaDistinta::ComputeListRange()
{
    const int year = CVEEsercizioR->GetText().trimmed().toInt();
    const auto edge = [&](const char* aggregate) {
        TCVOraQuery q(ListSession(), ListNumbersSql(m_side, aggregate));
        for (const char* p : {"ESER1", "ESER2", "ESER3", "ESER4"})
            q.paramByName(L(p)).setValue(year);
        q.open();
        const TField* f = q.fieldByName(L("NUMDIST"));
        return f->isNull() ? QString() : QString::number(f->asInteger());
    };
    CVEDistintaInizio->SetText(edge("MIN"));
    CVEDistintaFine->SetText(edge("MAX"));
    // Opened again for the same year, so that the look-up of lists and the proposed range agree.
    QDistinte->close();
    QDistinte->paramByName(L("ESER")).setValue(year);
    QDistinte->open();
    if (CVEDistintaInizio->GetText().isEmpty())
        ShowMsgDlg(tr("Stampa Distinta"), tr("Distinte non presenti."), IconWarning, BtnOk);
}

// Annuls the list with the greatest number of the year, looked for over the ordinary, annulment
// and reduction lists together. For payment orders the lock is asked for before that number is
// read, so that the number confirmed by the user is still the last one when it is annulled.
// annulList gives the lock back; on the other ways out closeData does.
bool TFormStampaDistinta::AnnullaUltimaDistinta()
{
    const QString year = CVEEsercizioS->GetText().trimmed();
    // a list of payment orders is annulled under the lock of the lists, which stays with the form
    if (m_side.payments && !lockLists())
        return false;
    TCVOraQuery q(ListSession(), ListNumbersSql(m_side, "MAX"));
    for (const char* p : {"ESER1", "ESER2", "ESER3", "ESER4"})
        q.paramByName(L(p)).setValue(year.toInt());
    q.open();
    // A year without lists gives a null maximum, which arrives here as 0 and ends in the message
    // below.
    const qint64 number = q.fieldByName(L("NUMDIST"))->asInteger();
    q.close();
    if (number == 0) {
        ShowMsgDlg(windowTitle(), tr("Distinte non presenti per l'esercizio in corso "), IconWarning, BtnOk);
        return false;
    }
    const QString question = tr("ATTENZIONE!") + L("\n") + tr(m_side.annulQuestion).arg(number).arg(year) +
                             L("\n") + tr("Sicuri di voler continuare?");
    if (ShowMsgDlg(windowTitle(), question, IconWarning, BtnSi | BtnNo) != ResultYes)
        return false;
    if (!annulList(QString::number(number), year))
        return false;
    // its orders may enter a list again
    ComputeOrderRange();
    return true;
}

// The look-up of the orders titles each column, on both sides alike.
void TFormStampaDistinta::labelCandidates()
{
    // The titles are only marked here and translated in the loop at each look-up, so a change of
    // language takes effect the next time.
    const std::pair<QString, const char*> titles[] = { { L("ESER"), QT_TR_NOOP("Esercizio") },
        { L(m_side.number), QT_TR_NOOP("Numero") }, { L(m_side.date), QT_TR_NOOP("Data") },
        { L("OGGETTO"), QT_TR_NOOP("Descrizione") }, { L("IMPINI"), QT_TR_NOOP("Importo") },
        { L("DTASTAMPA"), QT_TR_NOOP("Data Stampa") }, { L("NUMDISTINTA"), QT_TR_NOOP("Num. Distinta") },
        { L("DTADISTINTA"), QT_TR_NOOP("Data Distinta") }, { L("DTAANN"), QT_TR_NOOP("Data Ann.") },
        { L("NUMDISANN"), QT_TR_NOOP("Num. Distinta Ann.") },
        { L("DTADISANN"), QT_TR_NOOP("Data Distinta Ann.") },
        { m_side.payments ? L("NUMSTORNOMAND") : L("NUMSTORNOREV"), QT_TR_NOOP("Num. Storno") },
        { L("NUMDISSTOR"), QT_TR_NOOP("Num. Distinta Storno") } };
    // The fields that take the titles exist only while the dataset is open. findField then allows
    // for columns that the side at hand does not have.
    if (!m_data.candidates->active())
        m_data.candidates->open();
    for (const auto& [field, title] : titles)
        if (TField* f = m_data.candidates->findField(field))
            f->setDisplayLabel(tr(title));
}

// Lets the user choose an order from the candidates and fills the fields of one end of the range.
// Each parameter ties a widget, by its object name, to a column, so those names must not be
// changed lightly. Both ways fill date and number together; the look-up by number fills the
// subject's label too. After a choice the focus goes to the other end of the same range.
void TFormStampaDistinta::lookUpOrder(bool first, bool byDate)
{
    controls::TCVEdit* number = first ? CVEOrdInizio : CVEOrdFine;
    controls::TCVEdit* date = first ? CVEDataInizio : CVEDataFine;
    table::TPar par;
    if (byDate) {
        par.AddParam(date->objectName(), L(m_side.date), date->GetText(), L("OUT"));
        par.AddParam(number->objectName(), L(m_side.number), number->GetText(), L("OUT"));
    } else {
        QLabel* label = first ? LblDesOrdInizio : LblDesOrdFine;
        par.AddParam(number->objectName(), L(m_side.number), number->GetText(), L("OUT"));
        par.AddParam(label->objectName(), L("OGGETTO"), label->text(), L("OUT"));
        par.AddParam(date->objectName(), L(m_side.date), date->GetText(), L("OUT"));
    }
    labelCandidates();
    if (table::ShowLookUp(this, par, m_data.candidatesSource, m_caption, m_user))
        (first ? (byDate ? CVEDataFine : CVEOrdFine) : (byDate ? CVEDataInizio : CVEOrdInizio))->setFocus();
}

// Looks up in QDistinte, which FormShow and ComputeListRange open for the year; after a choice the
// other end of the range gets the focus.
void TFormStampaDistinta::lookUpList(bool first)
{
    controls::TCVEdit* edit = first ? CVEDistintaInizio : CVEDistintaFine;
    table::TPar par;
    par.AddParam(edit->objectName(), L("NUMDISTINTA"), edit->GetText(), L("OUT"));
    if (table::ShowLookUp(this, par, DSDistinte, m_caption, m_user))
        (first ? CVEDistintaFine : CVEDistintaInizio)->setFocus();
}

// Closes the form without keeping a prepared list. m_discarded is set before closing because done
// then runs recordOrDiscard, which would annul the list a second time.
void TFormStampaDistinta::BtnAnnullaClick()
{
    if (!BtnAnnulla->isEnabled())
        return;
    if (m_prepared && !Reprint() && m_data.rows->active() && !m_data.rows->isEmpty()) {
        DBTree->clearSelection();
        // the prepared list is discarded: nothing of it is recorded
        annulList(m_listNumber, m_listYear);
        m_discarded = true;
    }
    // Names the base class on purpose: this class's own reject calls this method and would never
    // end.
    QDialog::reject();
}

// QDialog sends both Escape and the closing of the window here, so neither can get round the rule
// on the button.
void TFormStampaDistinta::reject()
{
    // Escape is "Annulla" while it may be used; after a confirmed print only the print closes the form
    if (BtnAnnulla->isEnabled())
        BtnAnnullaClick();
}

// Settles a prepared list when the form closes, and once only: m_discarded is set before any call.
// A printed payment orders' list needs nothing more, as it was recorded when made. A collection
// orders' list becomes permanent only when fnUpdDistReversali succeeds; otherwise it is annulled.
void TFormStampaDistinta::recordOrDiscard()
{
    if (!m_prepared || m_discarded)
        return;
    m_discarded = true;
    TCVStoredProc* proc = ListProc();
    if (m_side.payments) {
        // made at once: kept only when really printed or written to a file
        if (!m_printed) {
            ShowMsgDlg(windowTitle(), tr("La distinta calcolata non è stata stampata di conseguenza verrà annullata "), IconWarning, BtnOk);
            annulList(m_listNumber, m_listYear);
        }
        return;
    }
    // LeftOut reads the tree and the rows are tested here, so this has to run while Query and the
    // tables are still open.
    if (m_printed && m_data.rows->active() && !m_data.rows->isEmpty()) {
        // the orders selected in the tree stay out of the list
        QStringList none{m_sessionCode, QString()};
        CallStoredFunction(proc, L(m_side.package), L("fnUpdCfStampaDistRev"), none);
        for (const QString& id : LeftOut()) {
            QStringList args{m_sessionCode, id};
            CallStoredFunction(proc, L(m_side.package), L("fnUpdCfStampaDistRev"), args);
        }
        QStringList args{m_sessionCode};
        if (CallStoredFunction(proc, L(m_side.package), L("fnUpdDistReversali"), args))
            return;
    }
    // a list only previewed, or one the server refused, is not kept for the session
    annulList(m_listNumber, m_listYear);
}

// Closes what the form opened and clears the filters it put on the caller's tables, which go on
// living after the form. m_closed is set first, so the destructor does not repeat the work.
void TFormStampaDistinta::closeData()
{
    m_closed = true;
    QDistinte->close();
    Query->close();
    closeFilters();
    m_data.heads->close();
    m_data.rows->close();
    m_data.rows->setFiltered(false);
    m_data.rows->setFilter(QString());
    m_data.candidates->close();
    m_data.candidates->setFilterSql(QString());
    // The views are handed over only now that the tables and Query, which read them, are closed.
    for (const QString& v : m_views)
        if (!v.trimmed().isEmpty())
            print::EliminaVista(ListProc(), v);
    m_views.clear();
    // on every way out, whether this form took the lock or not
    m_lockAsked = true;
    unlockLists();
}

// accept and reject both end here in QDialog, so the list is settled on each normal way out. It is
// settled before the data is closed, because recordOrDiscard still needs the tree and the rows.
void TFormStampaDistinta::done(int result)
{
    if (!m_closed) {
        recordOrDiscard();
        closeData();
    }
    QDialog::done(result);
}

// Sets the texts again in the current language; showPage calls it too, because the title and the
// status bar depend on the page.
void TFormStampaDistinta::retranslateUi()
{
    RetranslateCaptions(this);
    // the nodes' caption in the language now loaded, the orders left out kept
    const QStringList leftOut = LeftOut();
    // A caption part in single quotes is fixed text, the others are columns: the node shows the
    // word for the order, its number, its subject and any annulment. Setting the source anew would
    // lose the selection, hence the keys saved before and selected again after.
    DBTree->SetDataSource(DSQuery, {L("'") + tr(m_side.node) + L("'"), L(m_side.number), L(m_side.subject), L("ANNULLATA")});
    print::SelectKeys(DBTree, L(m_side.key), leftOut);
    setWindowTitle(Reprint() ? tr("Autocomposizione Ristampa Distinte") : tr("Autocomposizione Stampa Distinta"));
    // Both panels are written below, so at least two have to exist.
    if (StatusInfo->PanelCount() > 1) {
        StatusInfo->Panel(0)->setText(table::UserPanelText(m_user));
        StatusInfo->Panel(1)->setText(CurrentPage() == TS3 ? tr("Gestione Ristampa") : CurrentPage() == TS2 ? tr("Gestione Stampa") : QString());
    }
}

} // namespace corvan::movements
