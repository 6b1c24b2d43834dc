/*
 * Runs a three-page wizard that turns automatic commitments into payment orders or, on the revenue
 * side, assessments into collection orders; one class serves both, switched by m_revenue. The
 * filters of the first page go to a stored call that prepares work rows under the session code.
 * The second page shows those rows, lets codes and destinations be changed, and marks the chosen
 * ones before the generation runs; the third lists the result. The pages hand over through these
 * database rows, which are deleted on going back to the filters, on leaving, or when an unclosed
 * form is destroyed.
 */
#include "expenditure/generation/FrmGeneraManImpAut.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVMemo.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/menu/CommandDispatcher.h"
#include "core/table/FrmLookUp.h"
#include "expenditure/FrmConfermaGen.h"
#include "expenditure/generation/GenerationTexts.h"
#include "movements/DMGestGenerale.h"
#include "movements/FrmDlgCodGest.h"
#include "movements/WizardParts.h"
#include "print/PrintClass.h"
#include "values/Formats.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QRegularExpression>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace corvan::expenditure {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
const QString kPk = QStringLiteral("pkGestSpeseCalcolo");

// A static inside a function is built at its first use, so the driver can be set at start-up
// whatever the order in which other static objects are built.
TFormGeneraAutomatica::Driver& DriverRef()
{
    static TFormGeneraAutomatica::Driver driver;
    return driver;
}

// Can be null, and callers have to test for it: without the general module the queries get no
// session and there is no list of acts.
movements::TDMGestGenerale* General() { return movements::TDMGestGenerale::instance(); }

// The lower bound 0 keeps an empty field valid, which nextFromFilters() sends on as an empty
// argument. With length 7 the pattern becomes \d{0,7}: 1234567 is accepted and an eighth digit is
// refused.
controls::TCVEdit* DigitsEdit(QWidget* parent, const char* name, int length)
{
    auto* e = new controls::TCVEdit(parent);
    e->setObjectName(L(name));
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(length)), e));
    e->setMaximumWidth(110);
    return e;
}

// The subject and stamp duty of the last confirmation, kept for the run of the program, per side.
struct LastConfirmation {
    QString subject, stamp;
};
// Returned by reference because generate() both prefills the confirmation from it and writes to
// it. Index 1 is revenue and 0 expenditure, so a subject typed on one side does not turn up on the
// other.
LastConfirmation& Last(bool revenue)
{
    static LastConfirmation confirmations[2];
    return confirmations[revenue ? 1 : 0];
}

} // namespace

// Hands back the driver it replaces so that the caller can restore it. An empty function puts the
// plain run back, since Run() then passes no driver on.
TFormGeneraAutomatica::Driver TFormGeneraAutomatica::SetDriver(Driver driver)
{
    Driver previous = DriverRef();
    DriverRef() = std::move(driver);
    return previous;
}

TFormGeneraAutomatica::TFormGeneraAutomatica(bool revenue, const QString& caption, const QString& user, QWidget* parent)
    : TGenerationWizard(revenue ? L("FormGeneraRevAccAut") : L("FormGeneraManImpAut"), caption, user, parent), m_revenue(revenue)
{
    // The order is fixed: buildUi() attaches controls to the data sources made by buildData(), and
    // retranslateUi() writes into labels that exist only after buildUi().
    buildData();
    buildUi();
    retranslateUi();
}

TFormGeneraAutomatica::~TFormGeneraAutomatica()
{
    // Covers a form destroyed without having been closed, whose work rows would otherwise stay in
    // the database under the session code.
    if (!closed())
        deleteRows();
}

// Can be called from any page, because deleteRows() does nothing when no rows were inserted.
void TFormGeneraAutomatica::leave() { deleteRows(); }

int TFormGeneraAutomatica::Run(TFormGeneraAutomatica& form)
{
    // The driver is copied before the run, so replacing it while the dialog is up has no effect on
    // this run. Both lambdas hold the form by reference, which holds good because the callers keep
    // it on their stack until Run() returns.
    const Driver driver = DriverRef();
    return TGenerationWizard::Run(form, [&form] { form.FormShow(); }, driver ? std::function<void()>([&form, driver] { driver(form); }) : nullptr);
}

int TFormGeneraManImpAut::ShowForm(const QString& caption, const QString& user, const QString&)
{
    TFormGeneraManImpAut form(caption, user);
    return Run(form);
}

int TFormGeneraRevAccAut::ShowForm(const QString& caption, const QString& user, const QString&)
{
    TFormGeneraRevAccAut form(caption, user);
    return Run(form);
}

void TFormGeneraAutomatica::buildData()
{
    TCVOraSession* s = General() ? General()->Session() : nullptr;
    // Query and data source are children of the form and are destroyed with it. A null address
    // suits a query that is searched from code and shown by no control, such as CfDestinazCap.
    const auto add = [&](const char* name, const QString& sql, TDataSource** source) {
        auto* q = new TCVOraQuery(s, sql, this);
        q->setObjectName(L(name));
        if (source)
            *source = new TDataSource(q, this);
        return q;
    };
    CFAnno = add("CFAnno", L("SELECT DISTINCT ESER FROM VWFRMESERPEG ORDER BY ESER"), &DSAnno);
    // the session's rows only, bound
    CFMovimenti = add(m_revenue ? "CFAccertamentiAut" : "CFImpegniAut",
                      m_revenue ? L("SELECT * FROM VWFRMCFGENREVAUTSCACC WHERE CODSES = :CODSES ORDER BY NUMACC, NUMDETTACC")
                                : L("SELECT * FROM VWFRMCFGENMANDAUTSCIMP WHERE CODSES = :CODSES ORDER BY NUMIMP, NUMDETTIMP"),
                      &DSMovimenti);
    const char* date = m_revenue ? "DTAACC" : "DTAIMP";
    CFMovimenti->setColumnType(L(date), FieldType::Date);
    CFMovimenti->setColumnType(L("DTAMOV"), FieldType::Date);
    for (const char* a : {"IMPINI", "IMPDALIQ", "IMPDAREV", "IMPDEST", "IMPDESTACC", "DISPDESTACC"})
        CFMovimenti->setColumnType(L(a), FieldType::Amount);
    // The text hook belongs to the field object and not to the query, so it is put on again at
    // each opening. The null test lets a result without IMPINI pass.
    connect(CFMovimenti, &TDataSet::afterOpen, this, [this] {
        if (TField* f = CFMovimenti->findField(L("IMPINI")))
            f->setOnGetText(PlainAmount);
    });
    CFGenerati = add(m_revenue ? "CFReversaliGen" : "CFMandatiGen",
                     m_revenue ? L("SELECT * FROM VWFRMCFDETTREVAUT WHERE CODSES = :CODSES ORDER BY ESER, NUMREV")
                               : L("SELECT * FROM VWFRMCFDETTMANDAUT WHERE CODSES = :CODSES ORDER BY ESER, NUMMAND"),
                     &DSGenerati);
    CFMovimenti->setMultiLanguageFields({L("DESTIPOATTO"), L("OGGETTO"), L("DESCDR"), L("DESCDC")});
    CFGenerati->setMultiLanguageFields({L("OGGETTO"), L("OGGETTOMOV"), L("DESCDR")});
    CFGenerati->setColumnType(m_revenue ? L("DTAREV") : L("DTAMAND"), FieldType::Date);
    CFGenerati->setColumnType(L("IMPINI"), FieldType::Amount);
    // Its IDCAPITOLO is bound by a master that pageChanged() chooses: the movements on the second
    // page, the generated orders on the third. Until then it has no master and stays closed.
    CFVwCapPegDes = add("CFVwCapPegDes", L("SELECT * FROM VWFRMCAPPEGDES WHERE IDCAPITOLO = :IDCAPITOLO"), &DSVwCapPegDes);
    if (m_revenue) {
        CiFrecciaFiltro = add("CiFrecciaFiltro", L("SELECT NUMTRAC AS ID, NUMTRAC, NOMESUP FROM CIFRECCIA WHERE ESER = :ESER ORDER BY NUMTRAC"),
                              &DsFrecciaFiltro);
        CfDestinazCap = add("CfDestinazCap", L("SELECT IDDEST, DESDEST FROM VWFRMCFDESTUSOCAP WHERE IDCAPITOLOE IS NULL ORDER BY DESDEST"), nullptr);
        CfDestinazCap->setMultiLanguageFields({L("DESDEST")});
    }
    // The acts query and its source are borrowed from the general module and not owned, so that
    // module must outlive their use here. Without it both are left unset by this method, and
    // LblAttoClick() tests the source before using either.
    if (General()) {
        CfAtti = General()->CfAtti;
        DSAtti = General()->DSAtti;
    }
}

namespace {

// The first page's title written upwards beside the page.
class RotatedTitle : public QLabel {
public:
    using QLabel::QLabel;
    // Text written upwards needs the normal label size with its sides swapped. A title measuring
    // 200 by 30 asks the layout for 30 by 200; unswapped, it would get too little height and be
    // cut.
    QSize sizeHint() const override { return QLabel::sizeHint().transposed(); }
    QSize minimumSizeHint() const override { return QLabel::minimumSizeHint().transposed(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // With the origin moved to the bottom left corner and the axes turned by -90 degrees, x
        // runs up the widget and y runs to the right. The text rectangle is therefore height()
        // wide and width() high: 200 by 30 on a widget of 30 by 200.
        p.translate(0, height());
        p.rotate(-90);
        p.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, text());
    }
};

} // namespace

void TFormGeneraAutomatica::buildUi()
{
    buildFrame([this] { BtnNextClick(); });

    // --- TS1
    auto* g1 = new QGridLayout(TS1);
    LblIntro = Label(TS1, "LblIntro");
    LblIntro->setAlignment(Qt::AlignCenter);
    g1->addWidget(LblIntro, 0, 0, 1, 4);
    FrmFramLang1 = new forms::TFrmFramLang(TS1);
    FrmFramLang1->setObjectName(L("FrmFramLang1"));
    g1->addWidget(FrmFramLang1, 0, 4);
    // the side picture and the rotated title, beside the filters
    auto* side = new QVBoxLayout;
    ImgSide = new QLabel(TS1);
    ImgSide->setObjectName(L("ImgSide"));
    // When the picture is not found the path is empty and the label stays blank; the title below
    // it still takes the rest of the column.
    if (const QString picture = print::FindProgramFile(L("Immagini/AutoCompos80.bmp")); !picture.isEmpty())
        ImgSide->setPixmap(QPixmap(picture));
    LblTitolo = new RotatedTitle(TS1);
    LblTitolo->setObjectName(L("LblTitolo"));
    QFont big = LblTitolo->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    LblTitolo->setFont(big);
    side->addWidget(ImgSide);
    side->addWidget(LblTitolo, 1);
    // Eight rows are enough for the longer side: the revenue filters end at row 5 and the stretch
    // is row 6.
    g1->addLayout(side, 0, 5, 8, 1);
    LblAnno = Label(TS1, "LblAnno");
    EdtAnno = new controls::TCVDBLookupCombo(TS1);
    EdtAnno->setObjectName(L("EdtAnno"));
    EdtAnno->SetLookupTable(DSAnno);
    EdtAnno->SetLookupField(L("ESER"));
    EdtAnno->SetSelected({L("ESER\t6\tEsercizio")});
    g1->addWidget(LblAnno, 1, 0);
    g1->addWidget(EdtAnno, 1, 1);
    // Counted and not fixed, because revenue adds two blocks. Expenditure uses rows 2 and 3 and
    // stretches row 4; revenue uses rows 2 to 5 and stretches row 6.
    int row = 2;
    if (m_revenue) {
        RgTipologia = new controls::TCVRadioGroup(TS1);
        RgTipologia->setObjectName(L("RgTipologia"));
        // These letters pair by position with the captions Tutte, Freccia and Aut./Entrate Calc.
        // given in retranslateUi(), so both lists must keep the same order. The letter is what
        // RgTipologiaChange() tests and what nextFromFilters() sends.
        RgTipologia->Values = {L("T"), L("F"), L("A")};
        g1->addWidget(RgTipologia, row++, 0, 1, 4);
        connect(RgTipologia, &controls::TCVRadioGroup::OnChange, this, [this] { RgTipologiaChange(); });
    }
    LblImpIni = Label(TS1, "LblImpIni");
    EdtImpIni = DigitsEdit(TS1, "EdtImpIni", 7);
    LblImpFin = Label(TS1, "LblImpFin");
    EdtImpFin = DigitsEdit(TS1, "EdtImpFin", 7);
    g1->addWidget(LblImpIni, row, 0);
    g1->addWidget(EdtImpIni, row, 1);
    g1->addWidget(LblImpFin, row, 2);
    g1->addWidget(EdtImpFin, row++, 3);
    LblAtto = Label(TS1, m_revenue ? "LblAtto" : "CVLabel2", true);
    connect(LblAtto, &QLabel::linkActivated, this, [this] { LblAttoClick(); });
    // Hidden holder of the act's key. The lookup fills it by its object name, nextFromFilters()
    // reads it, and MAtto beside it only shows the matching text.
    EdtIDAtto = new controls::TCVEdit(TS1);
    EdtIDAtto->setObjectName(L("EdtIDAtto"));
    EdtIDAtto->hide();
    MAtto = new controls::TCVMemo(TS1);
    MAtto->setObjectName(L("MAtto"));
    MAtto->setReadOnly(true);
    MAtto->setMaximumHeight(60);
    g1->addWidget(LblAtto, row, 0);
    g1->addWidget(MAtto, row++, 1, 1, 3);
    if (m_revenue) {
        GBFreccia = new QGroupBox(TS1);
        GBFreccia->setObjectName(L("GBFreccia"));
        auto* gf = new QGridLayout(GBFreccia);
        LblTracIn = Label(GBFreccia, "LblTracIn", true);
        LblTracFin = Label(GBFreccia, "LblTracFin", true);
        EdtNumTracIn = DigitsEdit(GBFreccia, "EdtNumTracIn", 9);
        EdtNumTracFin = DigitsEdit(GBFreccia, "EdtNumTracFin", 9);
        CBNomeSupIn = new controls::TCVDBLookupCombo(GBFreccia);
        CBNomeSupIn->setObjectName(L("CBNomeSupIn"));
        CBNomeSupFin = new controls::TCVDBLookupCombo(GBFreccia);
        CBNomeSupFin->setObjectName(L("CBNomeSupFin"));
        // Combo and edit are kept in step in both directions, but nextFromFilters() reads the
        // edits alone. The way back listens to textEdited, which Qt emits for typing and not for
        // text set by program, so writing the combo's value into the edit does not return to the
        // combo.
        for (auto [combo, edit] : {std::pair{CBNomeSupIn, EdtNumTracIn}, std::pair{CBNomeSupFin, EdtNumTracFin}}) {
            combo->SetLookupTable(DsFrecciaFiltro);
            combo->SetLookupField(L("NUMTRAC"));
            combo->SetSelected({L("NOMESUP\t30\tSupporto")});
            connect(combo, &controls::TCVDBLookupCombo::OnChange, this, [combo, edit] { edit->SetText(combo->LookupValue()); });
            connect(edit, &QLineEdit::textEdited, this, [combo, edit] { combo->SetLookupValue(edit->GetText().trimmed()); });
        }
        // The object name of the edit tells the lookup where its result goes, so one lambda serves
        // both ends of the range. The edit is captured by value, since the loop variable is gone
        // by the time the link is clicked.
        for (auto [label, edit] : {std::pair{LblTracIn, EdtNumTracIn}, std::pair{LblTracFin, EdtNumTracFin}})
            connect(label, &QLabel::linkActivated, this, [this, edit] {
                table::TPar par;
                par.AddParam(edit->objectName(), L("NUMTRAC"), edit->GetText(), L("OUT"), false);
                table::ShowLookUp(this, par, DsFrecciaFiltro, m_caption, m_user);
            });
        gf->addWidget(LblTracIn, 0, 0);
        gf->addWidget(EdtNumTracIn, 0, 1);
        gf->addWidget(CBNomeSupIn, 0, 2);
        gf->addWidget(LblTracFin, 1, 0);
        gf->addWidget(EdtNumTracFin, 1, 1);
        gf->addWidget(CBNomeSupFin, 1, 2);
        g1->addWidget(GBFreccia, row++, 0, 1, 4);
    }
    connect(EdtAnno, &controls::TCVDBLookupCombo::OnChange, this, [this] { EdtAnnoChange(); });
    g1->setRowStretch(row, 1);

    // --- TS2
    auto* v2 = new QVBoxLayout(TS2);
    PnlTitolo = Label(TS2, "PnlTitolo");
    v2->addWidget(PnlTitolo);
    auto* h2 = new QHBoxLayout;
    RGFiltro = new controls::TCVRadioGroup(TS2);
    RGFiltro->setObjectName(L("RGFiltro"));
    // the client filters of the items, applied over the session's rows
    RGFiltro->Values = {QString(), L("FLAUTSC = 'N'"), L("FLAUTSC = 'S'")};
    connect(RGFiltro, &controls::TCVRadioGroup::OnChange, this, [this] { RGFiltroChange(); });
    h2->addWidget(RGFiltro, 1);
    BtnSelectAll = new QPushButton(TS2);
    BtnSelectAll->setObjectName(L("BtnSelectAll"));
    BtnSelectAll->setCheckable(true);
    connect(BtnSelectAll, &QPushButton::clicked, this, [this] { BtnSelectAllClick(); });
    h2->addWidget(BtnSelectAll);
    v2->addLayout(h2);
    DBTreeImp = new controls::TCVDBTreeView(TS2);
    DBTreeImp->setObjectName(L("DBTreeImp"));
    // Selected and current nodes are different things here: generate() takes all the selected
    // ones, while the detail panel and its two links work on the current row.
    DBTreeImp->setSelectionMode(QAbstractItemView::ExtendedSelection);
    const char* number = m_revenue ? "NUMACC" : "NUMIMP";
    const char* date = m_revenue ? "DTAACC" : "DTAIMP";
    // A node's text is made of captions and column values in turn, so commitment 125 begins
    // "Impegno n. 125 del" followed by its date. The marking macro leaves each literal as it is
    // and files it for translation under TreeCaptions.
    DBTreeImp->SetDataSource(DSMovimenti, {m_revenue ? controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Accertamento n."))
                                                     : controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "Impegno n.")),
                                           L(number), controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "del")), L(date),
                                           controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "con imputazione al")), L("DTAMOV"),
                                           controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "con creditore")), L("DENOMINAZ"),
                                           controls::TreeCaption(QT_TRANSLATE_NOOP("corvan::TreeCaptions", "- Importo :")), L("IMPINI")});
    const QColor calculated = m_revenue ? QColor(0, 128, 128) : QColor(9, 118, 130);
    // The colour is captured by value because the callback runs long after this method has
    // returned. Rows whose FLAUTSC is not S keep the colour they come with.
    DBTreeImp->SetOnDrawNode([calculated](const controls::TCVDBTreeView::Node& node, bool, QFont&, QColor& color) {
        if (node.values.value(L("FLAUTSC")).toString() == QLatin1String("S"))
            color = calculated;
    });
    QPalette silver = DBTreeImp->palette();
    silver.setColor(QPalette::Base, QColor(192, 192, 192));
    DBTreeImp->setPalette(silver);
    connect(DBTreeImp, &QTreeWidget::currentItemChanged, this, [this] { MovementChanged(); });
    v2->addWidget(DBTreeImp, 1);
    GBMovimento = new QGroupBox(TS2);
    GBMovimento->setObjectName(L("GBMovimento"));
    auto* gm = new QGridLayout(GBMovimento);
    LblFlAut = Label(GBMovimento, "LblFlAut");
    LblMovimento = Label(GBMovimento, "LblMovimento");
    LblMovimento->setWordWrap(true);
    LblCodGestlink = Label(GBMovimento, "LblCodGestlink", true);
    connect(LblCodGestlink, &QLabel::linkActivated, this, [this] { LblCodGestlinkClick(); });
    LblCodGest = Label(GBMovimento, "LblCodGest");
    gm->addWidget(LblFlAut, 0, 0);
    gm->addWidget(LblMovimento, 1, 0, 1, 3);
    gm->addWidget(LblCodGestlink, 2, 0);
    gm->addWidget(LblCodGest, 2, 1, 1, 2);
    if (m_revenue) {
        LblDestLnk = Label(GBMovimento, "LblDestLnk", true);
        connect(LblDestLnk, &QLabel::linkActivated, this, [this] { LblDestLnkClick(); });
        LblDest = Label(GBMovimento, "LblDest");
        gm->addWidget(LblDestLnk, 3, 0);
        gm->addWidget(LblDest, 3, 1, 1, 2);
    }
    v2->addWidget(GBMovimento);

    // --- TS3
    auto* v3 = new QVBoxLayout(TS3);
    LblGenerati = Label(TS3, "LblGenerati");
    v3->addWidget(LblGenerati);
    DBGridMandati = new controls::TCVwwDBGrid(TS3);
    DBGridMandati->setObjectName(L("DBGridMandati"));
    DBGridMandati->SetDataSource(DSGenerati);
    if (m_revenue)
        DBGridMandati->SetColumns({L("ESER"), L("NUMREV"), L("DTAREV"), L("OGGETTO"), L("DENOMINAZIONE"), L("IMPINI")}, {6, 8, 10, 50, 30, 14});
    else
        DBGridMandati->SetColumns({L("ESER"), L("NUMMAND"), L("OGGETTO"), L("DTAMAND")}, {8, 8, 60, 10});
    DBGridMandati->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGridMandati, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        QAction* html = menu.addAction(tr("Html"));
        QAction* excel = menu.addAction(tr("Excel"));
        QAction* chosen = menu.exec(DBGridMandati->viewport()->mapToGlobal(at));
        // exec() returns null when the menu is dismissed, and then nothing is exported. With two
        // entries, a choice that is not Html has to be Excel, which is written as Slk.
        if (chosen)
            Export(chosen == html ? table::GridExportKind::Html : table::GridExportKind::Slk);
        (void)excel;
    });
    v3->addWidget(DBGridMandati, 1);
    LblOrdine = Label(TS3, "LblOrdine");
    LblOrdine->setWordWrap(true);
    v3->addWidget(LblOrdine);
    // Loading the list and moving to another row are told by separate signals, and the text under
    // the grid has to follow both.
    for (auto signal : {&TDataSource::dataChanged, &TDataSource::scrolled})
        connect(DSGenerati, signal, this, [this] { MovementChanged(); });
    resize(900, 620);
}

void TFormGeneraAutomatica::retranslateUi()
{
    retranslateButtons();
    LblAnno->setText(tr("Esercizio"));
    LblTitolo->setText(m_revenue ? tr("Generazione Reversali") : tr("Generazione Mandati"));
    if (m_revenue) {
        LblIntro->setText(tr("Generazione guidata delle reversali da accertamenti automatici e entrate a calcolo.") + L("\n") +
                          tr("Scegliere i filtri di riferimento degli accertamenti e andare avanti"));
        RgTipologia->setTitle(tr("Tipologia"));
        RgTipologia->SetItems({tr("Tutte"), tr("Freccia"), tr("Aut./Entrate Calc.")});
        LblImpIni->setText(tr("da Accert."));
        LblImpFin->setText(tr("a Accert."));
        GBFreccia->setTitle(tr("Tracciati Freccia"));
        LblTracIn->setText(LinkCaption(tr("da tracciato")));
        LblTracFin->setText(LinkCaption(tr("a Tracciato")));
        // Paired by position with the conditions set in buildUi(): none, FLAUTSC = 'N' and FLAUTSC
        // = 'S'. Reordering one list alone would make a caption apply the wrong filter. The same
        // holds for the expenditure captions below.
        RGFiltro->SetItems({tr("Tutti"), tr("Solo automatici"), tr("Solo entrate a calcolo")});
        LblDestLnk->setText(LinkCaption(tr("Destinaz.")));
        LblCodGestlink->setText(LinkCaption(tr("Cod. Gest.")));
        LblGenerati->setText(tr("Reversali Generati"));
    } else {
        LblIntro->setText(tr("Generazione guidata dei mandati da impegni automatici e spese a calcolo ") + L("\n") +
                          tr("che non hanno liquiazioni agganciate.") + L("\n\n") +
                          tr("Scegliere i filtri di riferimento degli impegni e andare avanti"));
        LblImpIni->setText(tr("da Impegno"));
        LblImpFin->setText(tr("a Impegno"));
        RGFiltro->SetItems({tr("Tutti"), tr("Solo automatici"), tr("Solo spese a calcolo")});
        LblCodGestlink->setText(LinkCaption(tr("Cod. Gesti.")));
        LblCodGestlink->setToolTip(tr("Modifica Codice Gestionale"));
        LblGenerati->setText(tr("Mandati Generati"));
    }
    LblAtto->setText(LinkCaption(tr("Atto dettaglio:")));
    RGFiltro->setTitle(tr(" Criteri di ricerca  "));
    BtnSelectAll->setText(tr("Seleziona tutti"));
    GBMovimento->setTitle(tr(" Dati del movimento "));
    if (m_revenue)
        DBGridMandati->SetColumnTitles({{"ESER", QT_TR_NOOP("Eser.")}, {"NUMREV", QT_TR_NOOP("N°")}, {"DTAREV", QT_TR_NOOP("Data")},
                                        {"OGGETTO", QT_TR_NOOP("Oggetto")}, {"DENOMINAZIONE", QT_TR_NOOP("Creditore")}, {"IMPINI", QT_TR_NOOP("Importo")}});
    else
        DBGridMandati->SetColumnTitles({{"ESER", QT_TR_NOOP("Esercizio")}, {"NUMMAND", QT_TR_NOOP("Mandato")}, {"OGGETTO", QT_TR_NOOP("Oggetto")},
                                        {"DTAMAND", QT_TR_NOOP("Data")}});
    // The detail texts mix translated words with values of the current row, so a change of
    // language has to compose them again.
    MovementChanged();
}

void TFormGeneraAutomatica::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// Returns the shown text of a column in the current row, or an empty text when the query is null,
// closed or empty or lacks the column. The label code relies on this and makes no checks of its
// own; the price is that a misspelt column shows as a blank and raises no error.
QString TFormGeneraAutomatica::field(TCVOraQuery* q, const char* name) const
{
    TField* f = q && q->active() && !q->isEmpty() ? q->findField(L(name)) : nullptr;
    return f ? table::ShownText(f) : QString();
}

QString TFormGeneraAutomatica::year() const { return EdtAnno->LookupValue().trimmed(); }

void TFormGeneraAutomatica::FormShow()
{
    table::OpenSafe(CFAnno, m_caption);
    if (CfDestinazCap)
        table::OpenSafe(CfDestinazCap, m_caption);
    // the current year of the options, when the plan has it
    TCVOraQuery option(General() ? General()->Session() : nullptr, L("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"));
    // Without the general module the query has no session, and the first test keeps it from being
    // opened. If no option is found the year is not set here, and an empty year is later answered
    // like filters that match nothing.
    if (General() && table::OpenSafe(&option, m_caption) && !option.isEmpty())
        EdtAnno->SetLookupValue(option.fieldByName(L("OPZIONE"))->asString().trimmed());
    // Called directly so that the flow list is loaded even when no year was set above and the
    // combo reported no change.
    EdtAnnoChange();
    if (RgTipologia) {
        RgTipologia->SetItemIndex(0);
        RgTipologiaChange();
    }
    RGFiltro->SetItemIndex(0);
    showPage(TS1);
    forms::HideWaitFrame();
}

void TFormGeneraAutomatica::EdtAnnoChange()
{
    // The flow query exists on the revenue side alone, and nothing on the expenditure page depends
    // on the year.
    if (!CiFrecciaFiltro)
        return;
    EdtNumTracIn->SetText(QString());
    EdtNumTracFin->SetText(QString());
    CiFrecciaFiltro->close();
    // An empty year converts to 0, so the list is then asked for year 0 and does not keep the
    // flows of the year chosen before. The flow numbers are cleared as well, because they were
    // picked from that earlier list.
    CiFrecciaFiltro->paramByName(L("ESER")).setValue(year().toLongLong());
    table::OpenSafe(CiFrecciaFiltro, m_caption);
    CBNomeSupIn->SetLookupValue(QString());
    CBNomeSupFin->SetLookupValue(QString());
}

// The two sets of filters exclude each other: F leaves the flow range, T and A leave the number
// range and the act. Disabling alone would not do, because nextFromFilters() sends the act and the
// flow numbers whatever the type, so the set not in use is also emptied.
void TFormGeneraAutomatica::RgTipologiaChange()
{
    const bool flows = RgTipologia->GetValue() == QLatin1String("F");
    for (QWidget* w : {static_cast<QWidget*>(EdtImpIni), static_cast<QWidget*>(EdtImpFin), static_cast<QWidget*>(LblAtto)})
        w->setEnabled(!flows);
    GBFreccia->setEnabled(flows);
    if (flows) {
        EdtImpIni->SetText(QString());
        EdtImpFin->SetText(QString());
        EdtIDAtto->SetText(QString());
        MAtto->setPlainText(QString());
    } else {
        EdtNumTracIn->SetText(QString());
        EdtNumTracFin->SetText(QString());
        CBNomeSupIn->SetLookupValue(QString());
        CBNomeSupFin->SetLookupValue(QString());
    }
}

void TFormGeneraAutomatica::LblAttoClick()
{
    if (!DSAtti)
        return;
    table::TPar par;
    par.AddParam(EdtIDAtto->objectName(), L("IDATTO"), EdtIDAtto->GetText(), L("OUT"), false);
    if (!table::ShowLookUp(this, par, DSAtti, m_caption, m_user))
        return;
    // field() reads the current row, so the query must first be moved to the act whose key the
    // lookup has just written.
    if (CfAtti->locate(L("IDATTO"), EdtIDAtto->GetText().trimmed()))
        MAtto->setPlainText(field(CfAtti, "DESESTESA"));
}

void TFormGeneraAutomatica::pageChanged()
{
    QWidget* page = CurrentPage();
    // The filter page is also shown at the start, when there is nothing to undo. m_back singles
    // out a return, since BtnNextClick() clears it on each step forward. A return drops the work
    // rows, because the next search inserts its own.
    if (page == TS1 && m_back) {
        RGFiltro->SetItemIndex(0);
        BtnSelectAll->setChecked(false);
        DBTreeImp->clearSelection();
        deleteRows();
    }
    if (page == TS2 || page == TS3) {
        // One chapter query serves two pages. It is closed before it changes master and then
        // reopened, so that it describes the row that is current on the page now shown.
        CFVwCapPegDes->close();
        CFVwCapPegDes->setMasterSource(page == TS2 ? DSMovimenti : DSGenerati);
        table::OpenSafe(CFVwCapPegDes, m_caption);
    }
    if (page == TS2 && m_revenue)
        applyFilter();
    // Comes after the chapter query has been reopened, because the detail text includes the
    // chapter.
    MovementChanged();
    updateButtons();
}

// On the third page the orders already exist, so going back and cancelling are both shut off and
// only the finish button is left. Going back is possible from the second page alone, and only with
// a page in the history.
void TFormGeneraAutomatica::updateButtons()
{
    QWidget* page = CurrentPage();
    BtnAnnulla->setEnabled(page != TS3);
    BtnNext->setEnabled(page != TS3);
    BtnPrior->setEnabled(page == TS2 && !m_history.isEmpty());
    BtnFine->setEnabled(page == TS3);
}

void TFormGeneraAutomatica::deleteRows()
{
    // m_rows is set when the insert succeeds and cleared only when the delete does. A delete that
    // fails is thus tried again at the next call, and repeated calls after a success cost nothing.
    if (!m_rows)
        return;
    CFMovimenti->close();
    if (Call("fnCFGenMandRevAutSCDel", {GetSessionCode()}))
        m_rows = false;
}

void TFormGeneraAutomatica::MovementChanged()
{
    // "label: code description", the parts that hold a value
    const auto pair = [](const QString& label, const QString& code, const QString& description) {
        // Blank parts are filtered out before joining, so no stray spaces appear. Label "C. di C."
        // with code 12 and description Scuole gives "C. di C.: 12 Scuole"; without a description
        // it gives "C. di C.: 12".
        return label + L(": ") + QStringList{code, description}.filter(QRegularExpression(L("\\S"))).join(L(" "));
    };
    const auto chapter = [&] {
        // Chapter and article are joined into one code first, so CAP 120 and ART 2 show as 120/2,
        // followed by the chapter's description.
        return pair(tr("U.E.B."), field(CFVwCapPegDes, "UEB"), QString()) + L("   ") + pair(tr("Voce Economica"), field(CFVwCapPegDes, "CODVOCE"), QString()) +
               L("   ") + pair(tr("Cap/Art"), field(CFVwCapPegDes, "CAP") + L("/") + field(CFVwCapPegDes, "ART"), field(CFVwCapPegDes, "DESANAGRCAP"));
    };
    if (CurrentPage() == TS3) {
        // The two sides name some columns differently, such as DENOMINAZIONE and DENOMINAZ for the
        // creditor or DESGESTREV and DESGESTMAND for the code's description. Each choice must
        // match the view opened in buildData(), or that part of the text stays blank.
        LblOrdine->setText(pair(tr("Importo"), field(CFGenerati, "IMPINI"), QString()) + L("   ") + pair(tr("Data"), IsoDateToDisplay(field(CFGenerati, "DTAMOV")), QString()) +
                           L("\n") + pair(tr("Oggetto"), field(CFGenerati, "OGGETTOMOV"), QString()) + L("\n") +
                           pair(tr("Centro di Resp."), field(CFGenerati, "NUMCDR"), field(CFGenerati, "DESCDR")) + L("   ") +
                           pair(tr("Responsabile"), field(CFGenerati, "CODRESP"), field(CFGenerati, "DESRESP")) + L("\n") +
                           pair(tr("Creditore"), field(CFGenerati, "IDCREDDEB"), field(CFGenerati, m_revenue ? "DENOMINAZIONE" : "DENOMINAZ")) +
                           L("\n") +
                           pair(tr("Cod. Gestionale"), field(CFGenerati, "CODGEST"), field(CFGenerati, m_revenue ? "DESGESTREV" : "DESGESTMAND")) +
                           L("\n") + chapter());
        return;
    }
    // The filter page has no detail panel to fill. This also makes the call at the end of
    // retranslateUi() harmless before any query is open.
    if (CurrentPage() != TS2)
        return;
    PnlTitolo->setText((m_revenue ? tr("Accertamenti Automatici ") : tr("Impegni Automatici ")) + year());
    // Anything other than S counts as automatic, including the empty text that field() gives when
    // there is no current row.
    const bool calculated = field(CFMovimenti, "FLAUTSC") == QLatin1String("S");
    LblFlAut->setText(calculated ? (m_revenue ? tr("ENTRATA A CALCOLO") : tr("SPESA A CALCOLO")) : tr("AUTOMATICO"));
    LblMovimento->setText(chapter() + L("\n") + pair(tr("Creditore"), field(CFMovimenti, "IDCREDDEB"), field(CFMovimenti, "DENOMINAZ")) + L("   ") +
                          pair(tr("Imp. Dett."), field(CFMovimenti, "IMPINI"), QString()) + L("   ") +
                          pair(m_revenue ? tr("Imp. da rev.") : tr("Imp. da liq."), field(CFMovimenti, m_revenue ? "IMPDAREV" : "IMPDALIQ"), QString()) +
                          L("\n") + pair(tr("C. di R."), field(CFMovimenti, "NUMCDR"), field(CFMovimenti, "DESCDR")) + L("   ") +
                          pair(tr("Resp."), field(CFMovimenti, "CODRESP"), field(CFMovimenti, "DESRESP")) + L("   ") +
                          pair(tr("C. di C."), field(CFMovimenti, "CODCDC"), field(CFMovimenti, "DESCDC")));
    LblCodGest->setText(field(CFMovimenti, "CODGEST") + L(" ") + field(CFMovimenti, m_revenue ? "DESGESTREV" : "DESGESTMAND"));
    if (m_revenue) {
        const QString amount = field(CFMovimenti, "IMPDEST");
        QString description;
        // The tests run from left to right, so locate() is reached only with an open list and a
        // key to look for. If one fails, the description stays empty and the line shows the amount
        // alone.
        if (CfDestinazCap && CfDestinazCap->active() && !field(CFMovimenti, "IDDEST").isEmpty() &&
            CfDestinazCap->locate(L("IDDEST"), field(CFMovimenti, "IDDEST")))
            description = field(CfDestinazCap, "DESDEST");
        LblDest->setText(DestinationLine(amount, description));
    }
}

// Joins whichever parts are present. Amount 1.500,00 with description Scuole gives "€ 1.500,00 -
// Scuole"; the amount alone gives "€ 1.500,00", the description alone "Scuole", and neither gives
// an empty text. The separator thus appears only between two parts.
QString TFormGeneraAutomatica::DestinationLine(const QString& amount, const QString& description)
{
    const QString euros = amount.trimmed().isEmpty() ? QString() : L("€ ") + amount.trimmed();
    if (euros.isEmpty())
        return description;
    return description.isEmpty() ? euros : euros + L(" - ") + description;
}

void TFormGeneraAutomatica::applyFilter()
{
    // The first choice has an empty condition, which switches filtering off. The tree is rebuilt
    // last, once the query has its new filter and fresh rows.
    const QString condition = RGFiltro->GetValue();
    CFMovimenti->setFilter(condition);
    CFMovimenti->setFiltered(!condition.isEmpty());
    table::RefreshKeepingPosition(CFMovimenti);
    DBTreeImp->Rebuild();
}

void TFormGeneraAutomatica::RGFiltroChange()
{
    applyFilter();
    // Another filter brings other nodes, so a pressed "select all" would no longer describe what
    // is selected. It is released, and the user has to choose again from the rows now shown.
    if (BtnSelectAll->isChecked()) {
        BtnSelectAll->setChecked(false);
        DBTreeImp->clearSelection();
    }
}

void TFormGeneraAutomatica::BtnSelectAllClick()
{
    if (BtnSelectAll->isChecked())
        DBTreeImp->selectAll();
    else
        DBTreeImp->clearSelection();
}

void TFormGeneraAutomatica::LblCodGestlinkClick()
{
    // An empty key means there is no current work row whose code could be changed.
    if (field(CFMovimenti, "IDGENMANDREV").isEmpty())
        return;
    // The current code goes into the dialog and the chosen one comes back in the same variable. It
    // is written only after the dialog returns 1, so cancelling leaves the row as it was.
    QString code = field(CFMovimenti, "CODGEST"), description;
    if (movements::TFormDlgCodGest::ShowForm(field(CFMovimenti, "IDCAPITOLO"), field(CFMovimenti, m_revenue ? "IDACC" : "IDIMP"),
                                             m_revenue ? L("E") : L("S"), m_revenue ? L("REV") : L("MAN"), code, description) != 1)
        return;
    // The query is read again after the stored call because the new code reaches the page only
    // through the view. Keeping the position leaves the same movement in the panel.
    if (Call("fnCFGenMandRevAutSCCodGestUpd", {field(CFMovimenti, "IDGENMANDREV"), code, GetSessionCode()}))
        table::RefreshKeepingPosition(CFMovimenti);
    MovementChanged();
}

void TFormGeneraAutomatica::LblDestLnkClick()
{
    if (!m_revenue || field(CFMovimenti, "IDGENMANDREV").isEmpty())
        return;
    QString idDest = field(CFMovimenti, "IDDEST");
    // Read from the field with asString() and not as the shown text that field() gives. The key
    // test above has already made sure that the query is open and has a current row.
    QString amount = CFMovimenti->fieldByName(L("IMPDEST"))->asString();
    // the destination dialog is revenue's, opened by name
    QVariantList io { CFMovimenti->fieldByName(L("IMPDESTACC"))->asString(),
        CFMovimenti->fieldByName(L("DISPDESTACC"))->asString(), field(CFMovimenti, "IDCAPITOLO"), L("R"),
        idDest, amount };
    if (CommandDispatcher::instance().CallDialog(L("TFormDlgImpDest.ShowForm"), io) != 1)
        return;
    // Places 4 and 5 of the list work both ways: they carry the present destination and amount in,
    // and the chosen ones out. The order of the six items is an agreement with the dialog, which
    // is reached by name, so the compiler would not notice a change on one side.
    idDest = io.value(4).toString();
    amount = io.value(5).toString();
    if (!Call("fnCFGenMandRevAutSCDestUpd", {field(CFMovimenti, "IDGENMANDREV"), amount, idDest, GetSessionCode()}))
        return;
    table::RefreshKeepingPosition(CFMovimenti);
    MovementChanged();
}

bool TFormGeneraAutomatica::nextFromFilters()
{
    const auto none = [this] {
        ShowMsgDlg(m_caption,
                   m_revenue ? tr("Non ci sono accertamenti automatici e/o spese a calcolo per i filtri scelti.")
                             : tr("Non ci sono impegni automatici e/o spese a calcolo per i filtri scelti."),
                   IconInfo, BtnOk);
    };
    if (year().isEmpty()) {
        // no year, no rows: said as for filters that match nothing
        CFMovimenti->close();
        none();
        return false;
    }
    const bool flows = m_revenue && RgTipologia->GetValue() == QLatin1String("F");
    // The call takes eleven arguments on both sides, and those of the other side are sent empty.
    // For commitments 10 to 20 the list is S, year, empty, act, empty, empty, 10, 20, empty,
    // empty, session code. For revenue the range moves to the fifth and sixth places and the flow
    // numbers take the ninth and tenth.
    QStringList args{m_revenue ? L("E") : L("S"), year(), m_revenue ? RgTipologia->GetValue() : QString(), EdtIDAtto->GetText().trimmed()};
    const QString first = flows ? QString() : EdtImpIni->GetText().trimmed(), last = flows ? QString() : EdtImpFin->GetText().trimmed();
    args << (m_revenue ? first : QString()) << (m_revenue ? last : QString()) << (m_revenue ? QString() : first) << (m_revenue ? QString() : last);
    args << (m_revenue ? EdtNumTracIn->GetText().trimmed() : QString()) << (m_revenue ? EdtNumTracFin->GetText().trimmed() : QString());
    args << GetSessionCode();
    bool accepted = false;
    if (Call("fnCFGenMandRevAutSCIns", args)) {
        // Set before the query is opened, so that the inserted rows are still deleted later if
        // opening fails or finds nothing.
        m_rows = true;
        CFMovimenti->close();
        // A filter left from an earlier visit to the second page could hide all the new rows and
        // make a good search look empty. The session code is bound while the query is closed, so
        // the opening uses it.
        CFMovimenti->setFiltered(false);
        CFMovimenti->paramByName(L("CODSES")).setValue(GetSessionCode().toLongLong());
        accepted = table::OpenSafe(CFMovimenti, m_caption) && !CFMovimenti->isEmpty();
    }
    // A query left closed by a failed call gets the same message as a search that matched nothing;
    // in both cases the filter page stays.
    if (!CFMovimenti->active() || CFMovimenti->isEmpty())
        none();
    return accepted;
}

bool TFormGeneraAutomatica::generate()
{
    // Taken from the tree's selection, so rows hidden by the current filter are not part of it.
    const QList<QTreeWidgetItem*> chosen = DBTreeImp->selectedItems();
    if (chosen.isEmpty()) {
        ShowMsgDlg(m_caption,
                   m_revenue ? tr("Bisogna selezionare gli accertamenti per i quali generare i reversali")
                             : tr("Bisogna selezionare gli impegni per i quali generare i mandati"),
                   IconWarning, BtnOk);
        return false;
    }
    LastConfirmation& last = Last(m_revenue);
    QString subject = last.subject, second, stamp, destination;
    if (TFormConfermaGen::ShowForm(subject, second, stamp, destination, m_revenue ? L("T") : L("S")) != 1)
        return false;
    // Stored as soon as the dialog is accepted, so a subject typed once is offered again even if
    // the generation then fails. A cancelled dialog returned above and leaves the earlier one.
    last.subject = subject;
    last.stamp = stamp;
    // the marks sent are exactly the nodes chosen, or the generation does not run
    if (!Call("fnCFGenMandRevAutSCDesel", {GetSessionCode()}))
        return false;
    // a few hundred marks a call
    QStringList keys;
    // The keys come from the values held by each node, so the query's current row does not have to
    // move through the selection.
    for (QTreeWidgetItem* node : chosen)
        keys << DBTreeImp->NodeOf(node).values.value(L("IDGENMANDREV")).toString();
    // With 1200 chosen nodes the loop makes three calls, of 500, 500 and 200 keys, because mid()
    // stops at the end of the list. A failing batch ends the method before anything is generated,
    // and the next attempt begins with the clearing call again.
    constexpr qsizetype Batch = 500;
    for (qsizetype from = 0; from < keys.size(); from += Batch)
        if (!Call("fnCFGenMandRevAutSCSel", {keys.mid(from, Batch).join(QLatin1Char(',')), GetSessionCode()}))
            return false;
    const QString day = FormatDate(CurrentWorkDate());
    const bool made = m_revenue ? Call("fnGeneraRevAutSC", {day, subject, stamp, QString(), GetSessionCode()})
                                : Call("fnGeneraMandAutSC", {day, subject, stamp, GetSessionCode()});
    // The list is read again even when the generation call failed, so it does not keep the orders
    // of an earlier attempt.
    CFGenerati->close();
    CFGenerati->paramByName(L("CODSES")).setValue(GetSessionCode().toLongLong());
    table::OpenSafe(CFGenerati, m_caption);
    // Both conditions are needed to move on: a call that succeeded but made no orders is reported
    // like one that failed.
    if (made && CFGenerati->active() && !CFGenerati->isEmpty())
        return true;
    ShowMsgDlg(m_caption,
               m_revenue ? tr("Non è possibile visualizzare le reversali generati oppure nessun reversali è stato generato.")
                         : tr("Non è possibile visualizzare i mandati generati oppure nessun mandato è stato generato."),
               IconWarning, BtnOk);
    // the rows the generation did not take stay on the page
    table::RefreshKeepingPosition(CFMovimenti);
    return false;
}

void TFormGeneraAutomatica::BtnNextClick()
{
    // Marks the step as going forward, so pageChanged() does not take it for a return and delete
    // the work rows.
    m_back = false;
    QWidget* page = CurrentPage();
    bool accepted = false;
    // Database errors from either step end here. The wait frame is hidden before the message is
    // shown, and accepted stays false, so the user remains on the same page and can try again.
    try {
        accepted = page == TS1 ? nextFromFilters() : page == TS2 ? generate() : false;
    } catch (const EDatabaseError& e) {
        forms::HideWaitFrame();
        ShowMsgDlg(m_caption, e.message(), IconError, BtnOk);
        accepted = false;
    }
    // The page turns only after its own step has succeeded: the second needs work rows to show,
    // and the third needs generated orders.
    if (accepted)
        forward(page, page == TS1 ? TS2 : TS3);
}

// Writes the grid of generated orders. The context menu that calls it makes no use of the text
// returned.
QString TFormGeneraAutomatica::Export(table::GridExportKind kind) { return table::ExportGridNamed(DBGridMandati, kind); }

} // namespace corvan::expenditure
