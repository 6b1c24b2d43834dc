/*
 * Leads the user from an existing commitment to a liquidation, with an automatic payment order if
 * wanted: kind, choice of the commitment, details, generation. BtnNextClick and BtnPriorClick move
 * along the path kept in m_history, showPage and enterPage prepare the step entered, and
 * UpdateButtons derives what is allowed from the state of the page and its frames. The commitment
 * is locked on leaving the second step and released on going back to it, finishing or cancelling.
 * FormShow puts shared data sets under the wizard's own sources, and restoreShared has to give
 * them back before the form goes.
 */
#include "expenditure/FrmNewLiq.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/DialogHelpers.h"
#include "core/table/FormTable.h"
#include "core/table/GridColours.h"
#include "creditors/FramCredDeb.h"
#include "expenditure/FrameDettImp.h"
#include "expenditure/FrameGenera.h"
#include "expenditure/FrmGestSpesa.h"
#include "expenditure/PanelCastelletto.h"
#include "expenditure/data/DMGestSpese.h"
#include "expenditure/data/MovementQueries.h"
#include "movements/DMGestGenerale.h"
#include "movements/WizardParts.h"
#include "print/PrintClass.h"
#include "values/Formats.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace corvan::expenditure {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }


// A static inside the function is created at its first use, so a driver can be set at any moment
// without depending on the order in which globals are built.
TFormNewLiq::Driver& DriverRef()
{
    static TFormNewLiq::Driver driver;
    return driver;
}

movements::TDMGestGenerale* General() { return movements::TDMGestGenerale::instance(); }

// Without the data module or its procedure object the answer is false, the same as for a call that
// failed, so callers have one case to handle. args carries values both ways.
bool Call(const char* package, const char* function, QStringList& args)
{
    movements::TDMGestGenerale* g = General();
    return g && g->Proc() && CallStoredFunction(g->Proc(), L(package), L(function), args);
}

// Gives the text only if all of it is digits: " 45 " gives "45", while "12a" gives nothing rather
// than 12. A null edit also gives an empty string, which the search takes as no condition.
QString Digits(const controls::TCVEdit* edit)
{
    const QString t = edit ? edit->GetText().trimmed() : QString();
    for (const QChar c : t)
        if (!c.isDigit())
            return {};
    return t;
}

// A null or closed data set, one with no rows and a field that isn't there all give an empty
// string, so callers need no checks of their own.
QString FieldText(TDataSet* d, const char* field)
{
    TField* f = d && d->active() && !d->isEmpty() ? d->findField(L(field)) : nullptr;
    return f ? f->asString() : QString();
}

// The caption beside the picture of the first step, written bottom to top.
QLabel* Named(QLabel* l, const char* name)
{
    // The label is returned, so that it can be created, named and assigned in one expression.
    l->setObjectName(L(name));
    return l;
}

controls::TCVEdit* DigitsEdit(QWidget* parent, const char* name, int length)
{
    auto* e = new controls::TCVEdit(parent);
    e->setObjectName(L(name));
    // With length 9 the pattern becomes \d{0,9}, so an empty field is accepted too. QLineEdit
    // applies a validator to what is typed and not to text set by the program, so Digits still
    // checks the characters.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(length)), e));
    e->setMaximumWidth(90);
    return e;
}

} // namespace

// --- registration and open procedure ------------------------------------------------------------------

void RegisterLiquidationWizard()
{
    // Adapts the general wizard call to ShowForm: the id goes back through call.resultId and
    // call.loop decides whether the wizard starts again after each liquidation.
    TFormGestSpesa::RegisterWizard(L("TFormNewLiq.ShowForm"),
                                   [](TFormGestSpesa::WizardCall& call) { return TFormNewLiq::ShowForm(call.resultId, call.loop); });
}

// The previous driver is returned so that the caller can put it back afterwards.
TFormNewLiq::Driver TFormNewLiq::SetDriver(Driver driver)
{
    Driver previous = DriverRef();
    DriverRef() = std::move(driver);
    return previous;
}

// Runs the wizard and returns 1 when it ended with a confirmation, 2 in the other cases. idLiq is
// written on both outcomes, so the return value has to be looked at first.
int TFormNewLiq::ShowForm(QString& idLiq, bool cyclic)
{
    // the data modules of the expenditure form, unless it is open with its own
    movements::TDMGestGenerale* g = General();
    // Both pointers are declared outside the inner block, so the modules outlive the form that
    // uses them. They are destroyed in reverse order, the views before the module they were built
    // on.
    std::unique_ptr<TDMGestSpese> data;
    std::unique_ptr<TDMVwGestSpese> views;
    if (!TDMGestSpese::instance() && g)
        data = std::make_unique<TDMGestSpese>(g->Session());
    if (!TDMVwGestSpese::instance() && g)
        views = std::make_unique<TDMVwGestSpese>(g->Session(), TDMGestSpese::instance());
    int result = 2;
    {
        // The block ends the form's life before the modules above are released.
        TFormNewLiq form;
        form.Cyclic = cyclic;
        try {
            if (DriverRef()) {
                // A driver works the form without showing it, so no show event will come and
                // FormShow has to be called by hand.
                form.FormShow();
                result = DriverRef()(form);
                // a driver that leaves the form open cancels it
                if (!form.m_restored)
                    form.reject();
                result = form.result() == 1 ? 1 : 2;
            } else {
                // A dialog closed in some other way can return 0. It is brought to 2, so the
                // caller meets just two values.
                result = form.exec() == 1 ? 1 : 2;
            }
        } catch (...) {
            // The clean-up swallows its own failures, so the bare throw that follows passes on the
            // exception that was caught here.
            form.abandon();
            throw;
        }
        idLiq = form.ResultId();
    }
    return result;
}

// --- construction ----------------------------------------------------------------------------------------

TFormNewLiq::TFormNewLiq(QWidget* parent) : QDialog(parent)
{
    setObjectName(L("FormNewLiq"));
    // no border icons: the wizard ends through its own buttons
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    TCVOraSession* s = General() ? General()->Session() : nullptr;
    CFEser = AddMovementQuery(this, s, L("CFEser"), L("SELECT * FROM VWFRMESERPEG ORDER BY ESER"), &DSEser, {});
    // The commitments are a detail of the years: DSEser is their master and supplies :ESER. Moving
    // CFEser to another row is therefore enough to change the list.
    CFImpegni = AddMovementQuery(this, s, L("CFImpegni"), L("SELECT * FROM VWFRMCFIMPDISPLIQ WHERE ESER = :ESER ORDER BY NUMIMP"),
                                 &DSImpegni, {L("DESESTESA"), L("OGGETTO")}, DSEser, L("IDIMP"));
    // The queries come first because the pages bind their combo and grid to DSEser and DSImpegni
    // while they are built.
    buildUi();
    forms::ApplySessionLanguage(this);
    retranslateUi();
}

TFormNewLiq::~TFormNewLiq()
{
    // Covers a form destroyed without having been closed. After a normal end this call finds the
    // work done and returns.
    restoreShared();
    // the pages go before the data sets they are bound to
    delete WizardPages;
}

// Builds the four steps and the buttons, and connects the generation frame to the wizard.
void TFormNewLiq::buildUi()
{
    auto* outer = new QVBoxLayout(this);
    WizardPages = new QStackedWidget(this);
    WizardPages->setObjectName(L("WizardPages"));
    // The names don't follow the order of the steps: TS4 is the third step, with the details, and
    // TS3 the fourth, with the generation. The stack, Step and BtnNextClick all go by this order.
    TS1 = buildStep1();
    TS2 = buildStep2();
    TS4 = buildStep3();
    TS3 = new QWidget(WizardPages);
    TS3->setObjectName(L("TS3"));
    auto* step4 = new QVBoxLayout(TS3);
    step4->setContentsMargins(0, 0, 0, 0);
    Genera = new TFrameGenera(TFrameGenera::Host::LiquidationWizard, TS3);
    step4->addWidget(Genera);
    for (QWidget* page : {TS1, TS2, TS4, TS3})
        WizardPages->addWidget(page);
    outer->addWidget(WizardPages, 1);

    auto* buttons = new QHBoxLayout;
    using table::PlainButton;
    BtnInfo = PlainButton(this, "BtnInfo");
    BtnAnnulla = PlainButton(this, "BtnAnnulla");
    BtnPrior = PlainButton(this, "BtnPrior");
    BtnNext = PlainButton(this, "BtnNext");
    BtnFine = PlainButton(this, "BtnFine");
    buttons->addWidget(BtnInfo);
    buttons->addStretch();
    for (QPushButton* b : {BtnAnnulla, BtnPrior, BtnNext, BtnFine})
        buttons->addWidget(b);
    outer->addLayout(buttons);

    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { BtnAnnullaClick(); });
    connect(BtnPrior, &QPushButton::clicked, this, [this] { BtnPriorClick(); });
    connect(BtnNext, &QPushButton::clicked, this, [this] { BtnNextClick(); });
    connect(BtnFine, &QPushButton::clicked, this, [this] { BtnFineClick(); });
    // The buttons depend on whether the frame has generated and confirmed, so each change of its
    // state brings them up to date.
    connect(Genera, &TFrameGenera::stateChanged, this, [this] { UpdateButtons(); });
    // A successful confirmation ends the wizard without another press of the button. The id is
    // copied first, because BtnFineClick closes the form or clears the frame's flags for the next
    // round.
    connect(Genera, &TFrameGenera::confirmationSucceeded, this, [this] {
        m_resultId = Genera->ResultId();
        BtnFineClick();
    });
    resize(1000, 680);
}

QWidget* TFormNewLiq::buildStep1()
{
    auto* page = new QWidget(WizardPages);
    page->setObjectName(L("TS1"));
    auto* row = new QHBoxLayout(page);
    Image = Named(new QLabel(page), "Image");
    const QString picture = print::FindProgramFile(L("Immagini/AutoComposizione.jpg"));
    // If the picture can't be found the label stays blank, and the minimum width below still keeps
    // its place in the layout.
    if (!picture.isEmpty())
        Image->setPixmap(QPixmap(picture).scaledToHeight(420, Qt::SmoothTransformation));
    Image->setMinimumWidth(160);
    Image->setAlignment(Qt::AlignCenter);
    LblTitle = Named(new movements::TVerticalLabel(page), "fcLabel10");
    QFont big = LblTitle->font();
    big.setPointSize(big.pointSize() + 8);
    big.setBold(true);
    LblTitle->setFont(big);
    row->addWidget(LblTitle);
    row->addWidget(Image);
    auto* right = new QVBoxLayout;
    LblIntro = Named(new QLabel(page), "LblIntro");
    LblIntro->setWordWrap(true);
    RGTipoLiq = new controls::TCVRadioGroup(page);
    RGTipoLiq->setObjectName(L("RGTipoLiq"));
    // The values go with the items by position: the first is "L", the second "E". The texts set in
    // retranslateUi and the index tested in KindCode must keep the same order.
    RGTipoLiq->Values = {L("L"), L("E")};
    FrmFramLang1 = new forms::TFrmFramLang(page);
    FrmFramLang1->setObjectName(L("FrmFramLang1"));
    right->addWidget(LblIntro);
    right->addWidget(RGTipoLiq);
    right->addStretch();
    right->addWidget(FrmFramLang1, 0, Qt::AlignRight);
    row->addLayout(right, 1);
    return page;
}

// The second step: the year at the top, then the search conditions, then the grid of commitments,
// whose current row is the one that will be liquidated.
QWidget* TFormNewLiq::buildStep2()
{
    auto* page = new QWidget(WizardPages);
    page->setObjectName(L("TS2"));
    auto* box = new QVBoxLayout(page);
    auto* top = new QHBoxLayout;
    LblEser = Named(new QLabel(page), "LblEser");
    DBLKEser = new controls::TCVDBLookupCombo(page);
    DBLKEser->setObjectName(L("DBLKEser"));
    DBLKEser->SetLookupTable(DSEser);
    DBLKEser->SetLookupField(L("ESER"));
    DBLKEser->SetSelected({L("ESER\t6\tEsercizio")});
    DBLKEser->setMinimumContentsLength(6);
    // The combo only reports the year. It is yearChosen that moves the data set and with it the
    // list.
    connect(DBLKEser, &controls::TCVDBLookupCombo::OnChange, this, [this] { yearChosen(); });
    top->addWidget(LblEser);
    top->addWidget(DBLKEser);
    top->addStretch();
    BtnViewAll = new QToolButton(page);
    BtnViewAll->setObjectName(L("BtnViewAll"));
    BtnViewAll->setCheckable(true);
    BtnViewAll->hide();
    connect(BtnViewAll, &QToolButton::toggled, this, [this] { BtnViewAllClick(); });
    top->addWidget(BtnViewAll);
    box->addLayout(top);

    auto* search = new QGroupBox(page);
    search->setObjectName(L("GBRicerca"));
    auto* grid = new QGridLayout(search);
    LblRicerca = Named(new QLabel(search), "LblRicerca");
    LblNumFlt = Named(new QLabel(search), "LblNumFlt");
    EdtNumFlt = DigitsEdit(search, "EdtNumFlt", 9);
    LblDataFlt = Named(new QLabel(search), "LblDataFlt");
    EdtDataFlt = new controls::TCVDBDateTime(search);
    EdtDataFlt->setObjectName(L("EdtDataFlt"));
    FramCredDebNewLiq = new creditors::TFramCredDeb(search);
    FramCredDebNewLiq->setObjectName(L("FramCredDebNewLiq"));
    LblResp = Named(new QLabel(search), "LblResp");
    EdtCodResp = new controls::TCVEdit(search);
    EdtCodResp->setObjectName(L("EdtCodResp"));
    EdtCodResp->setMaxLength(4);
    EdtCodResp->setMaximumWidth(60);
    CBDesResp = new controls::TCVDBLookupCombo(search);
    CBDesResp->setObjectName(L("CBDesResp"));
    // Without the module of views the combo stays with no list. The code can still be typed and is
    // used as it stands by the search.
    if (TDMVwGestSpese* v = TDMVwGestSpese::instance()) {
        CBDesResp->SetLookupTable(v->DSResponsabili);
        CBDesResp->SetLookupField(L("CODRESP"));
        CBDesResp->SetSelected({L("DESRESP\t40\tResponsabile")});
    }
    LblCapArt = Named(new QLabel(search), "LblCapArt");
    EdtCapitolo = DigitsEdit(search, "EdtCapitolo", 9);
    EdtArticolo = DigitsEdit(search, "EdtArticolo", 9);
    LDesCap = Named(new QLabel(search), "LDesCap");
    BtnRicerca = new QPushButton(search);
    BtnRicerca->setObjectName(L("BtnRicerca"));
    // A push button in a QDialog is auto-default, so Enter pressed in one of the search fields
    // could set it off. This takes that away.
    BtnRicerca->setAutoDefault(false);
    grid->addWidget(LblRicerca, 0, 0, 1, 6);
    grid->addWidget(LblNumFlt, 1, 0);
    grid->addWidget(EdtNumFlt, 1, 1);
    grid->addWidget(LblDataFlt, 1, 2);
    grid->addWidget(EdtDataFlt, 1, 3);
    grid->addWidget(FramCredDebNewLiq, 2, 0, 1, 6);
    grid->addWidget(LblResp, 3, 0);
    grid->addWidget(EdtCodResp, 3, 1);
    grid->addWidget(CBDesResp, 3, 2, 1, 4);
    grid->addWidget(LblCapArt, 4, 0);
    grid->addWidget(EdtCapitolo, 4, 1);
    grid->addWidget(EdtArticolo, 4, 2);
    grid->addWidget(LDesCap, 4, 3, 1, 2);
    grid->addWidget(BtnRicerca, 4, 5);
    grid->setColumnStretch(4, 1);
    box->addWidget(search);

    DBGridImp = new controls::TCVwwDBGrid(page);
    DBGridImp->setObjectName(L("DBGridImp"));
    DBGridImp->SetDataSource(DSImpegni);
    // The eight fields and the eight widths go together by position, so a column added to one list
    // needs its width in the other.
    DBGridImp->SetColumns({L("NUMIMP"), L("DTAIMP"), L("UEB"), L("CAP"), L("ART"), L("CODRESP"), L("OGGETTO"), L("IMPINI")},
                          {7, 10, 9, 5, 4, 5, 40, 14});
    // The grid only serves to choose: no cell can be edited, and a click selects one whole row.
    DBGridImp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridImp->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridImp->setSelectionMode(QAbstractItemView::SingleSelection);
    table::ApplyGridColours(DBGridImp);
    box->addWidget(DBGridImp, 1);

    // the code and the combo follow each other
    connect(EdtCodResp, &QLineEdit::textChanged, this, [this] {
        const QString code = EdtCodResp->GetText().trimmed();
        TDataSet* rows = CBDesResp->LookupTable() ? CBDesResp->LookupTable()->dataSet() : nullptr;
        const bool known = rows && rows->active() && !code.isEmpty() && rows->locate(L("CODRESP"), code);
        // The combo is set only when it differs, which stops the two handlers from calling each
        // other without end. An unknown or half-typed code empties the combo.
        if (CBDesResp->LookupValue() != (known ? code : QString()))
            CBDesResp->SetLookupValue(known ? code : QString());
    });
    connect(CBDesResp, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        // An empty combo is ignored here. Otherwise the handler above, which empties it while a
        // code is still incomplete, would wipe out what the user is typing.
        if (!CBDesResp->LookupValue().isEmpty() && EdtCodResp->GetText().trimmed() != CBDesResp->LookupValue())
            EdtCodResp->SetText(CBDesResp->LookupValue());
    });
    // Finds the description of the chapter while the user types. Both numbers are needed, so with
    // only the chapter filled in, or a pair that isn't found, the label is emptied rather than
    // left with the description of the previous pair.
    auto chapterText = [this] {
        QString shown;
        TDMVwGestSpese* v = TDMVwGestSpese::instance();
        TDataSet* chapters = v ? v->CFImpPEG : nullptr;
        const QString cap = Digits(EdtCapitolo), art = Digits(EdtArticolo);
        if (chapters && chapters->active() && !cap.isEmpty() && !art.isEmpty() &&
            chapters->locate(L("CAP;ART"), {cap.toLongLong(), art.toLongLong()}))
            shown = table::ShownText(chapters->findField(L("DESANAGRCAP")));
        LDesCap->setText(shown);
    };
    connect(EdtCapitolo, &QLineEdit::textChanged, this, chapterText);
    connect(EdtArticolo, &QLineEdit::textChanged, this, chapterText);
    connect(BtnRicerca, &QPushButton::clicked, this, [this] { BtnRicercaClick(); });
    // Moving in the grid and reloading it both change the current row, so both refresh the
    // remembered commitment. Only the reload can turn the list empty or full, and so it also
    // updates the buttons.
    connect(DSImpegni, &TDataSource::scrolled, this, [this] { keepCurrentCommitment(); });
    connect(DSImpegni, &TDataSource::dataChanged, this, [this] {
        keepCurrentCommitment();
        UpdateButtons();
    });
    return page;
}

// The third step: the panel on the left, and on the right the data of the commitment over the
// frame with its details.
QWidget* TFormNewLiq::buildStep3()
{
    auto* page = new QWidget(WizardPages);
    page->setObjectName(L("TS4"));
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(0, 0, 0, 0);
    PCastelletto = new TPanelCastelletto(TPanelCastelletto::Host::LiquidationWizard, page);
    PCastelletto->setObjectName(L("PCastelletto"));
    PCastelletto->SetPageVisible(PCastelletto->CastellettoDest, false);
    row->addWidget(PCastelletto);
    auto* right = new QVBoxLayout;
    auto* head = new QWidget(page);
    head->setObjectName(L("Panel11"));
    auto* headRow = new QHBoxLayout(head);
    LblNumImp = Named(new QLabel(head), "LblNumImp");
    LNumImp = Named(new QLabel(head), "LNumImp");
    LblDtaImp = Named(new QLabel(head), "LblDtaImp");
    LDtaImp = Named(new QLabel(head), "LDtaImp");
    LblImpIni = Named(new QLabel(head), "LblImpIni");
    LImpIni = Named(new QLabel(head), "LImpIni");
    LblOggetto = Named(new QLabel(head), "LblOggetto");
    LOggetto = Named(new QLabel(head), "LOggetto");
    for (QLabel* l : {LNumImp, LDtaImp, LImpIni, LOggetto}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    for (QLabel* l : {LblNumImp, LNumImp, LblDtaImp, LDtaImp, LblImpIni, LImpIni, LblOggetto})
        headRow->addWidget(l);
    headRow->addWidget(LOggetto, 1);
    right->addWidget(head);
    DettImp = new TFrameDettImp(TFrameDettImp::Host::LiquidationWizard, page);
    // The frame and the panel work as a pair, so the panel has to be created before this line.
    DettImp->SetPanel(PCastelletto);
    DettImp->SetConfirmFocus(BtnAnnulla);
    // The functions given to the frame read CFImpegni when they are called, not now, so they
    // answer for the commitment chosen at that time. They hold this, which is valid as long as the
    // form that owns the frame exists.
    DettImp->SetActCentre([this] { return FieldText(CFImpegni, "NUMCDR"); });
    DettImp->SetDefaults([this] {
        TFrameDettImp::Defaults d;
        d.idAtto = FieldText(CFImpegni, "IDATTO");
        d.oggetto = FieldText(CFImpegni, "OGGETTO");
        d.numCdr = FieldText(CFImpegni, "NUMCDR");
        d.codResp = FieldText(CFImpegni, "CODRESP");
        return d;
    });
    // Editing a detail and adding or removing one both decide whether the step is complete, so
    // both lead to UpdateButtons.
    connect(DettImp, &TFrameDettImp::modeChanged, this, [this] { UpdateButtons(); });
    connect(DettImp, &TFrameDettImp::detailsChanged, this, [this] { UpdateButtons(); });
    right->addWidget(DettImp, 1);
    row->addLayout(right, 1);
    return page;
}

// Sets all the texts again. It runs on a change of language and also at each change of page, since
// the title carries the number of the step: 0, before the form is shown, gives the title without a
// number.
void TFormNewLiq::retranslateUi()
{
    const int step = Step();
    setWindowTitle(step > 0 ? tr("Autocomposizione Liquidazioni Passo -  %1").arg(step) : tr("Autocomposizione Liquidazioni"));
    BtnInfo->setText(tr("I&nformazioni"));
    BtnAnnulla->setText(tr("Annulla"));
    BtnPrior->setText(tr("< &Indietro"));
    BtnNext->setText(tr("&Avanti >"));
    BtnFine->setText(tr("&Fine"));
    LblTitle->setText(tr("Inserimento Liquidazione"));
    LblIntro->setText(tr("Inserimento guidato per la liquidazione : Specificare la tipologia e andare avanti"));
    RGTipoLiq->setTitle(tr(" Tipologia Liquidazione "));
    // The choice is saved and put back around SetItems, so that new texts don't lose it. With
    // nothing selected yet the index is negative and the first kind is taken.
    const int kind = RGTipoLiq->ItemIndex();
    RGTipoLiq->SetItems({tr("Liquidazione da impegno esistente"), tr("Liquidazione da impegno esistente con generazione mandato automatico")});
    RGTipoLiq->SetItemIndex(kind < 0 ? 0 : kind);
    LblEser->setText(tr("  Impegno dell' anno :"));
    if (auto* box = TS2->findChild<QGroupBox*>(L("GBRicerca")))
        box->setTitle(tr(" Ricerca "));
    LblRicerca->setText(tr("Inserire i dati e premere \"Applica Ricerca\""));
    LblNumFlt->setText(tr("Numero"));
    LblDataFlt->setText(tr("Data"));
    LblResp->setText(tr("Resp."));
    LblCapArt->setText(tr("Cap/Art."));
    BtnRicerca->setText(tr("Applica Ricerca"));
    BtnViewAll->setText(tr("Visualizza tutti"));
    if (TDataSet* d = DSImpegni->dataSet()) {
        const QList<QPair<const char*, const char*>> titles = {{"NUMIMP", QT_TR_NOOP("Num.")},   {"DTAIMP", QT_TR_NOOP("Data")},
                                                               {"UEB", QT_TR_NOOP("UEB")},       {"CAP", QT_TR_NOOP("Cap.")},
                                                               {"ART", QT_TR_NOOP("Art.")},      {"CODRESP", QT_TR_NOOP("Resp.")},
                                                               {"OGGETTO", QT_TR_NOOP("Oggetto")}, {"IMPINI", QT_TR_NOOP("Importo")}};
        // The titles are set on the fields and not on the grid. A field that the data set doesn't
        // have is passed over.
        for (const auto& t : titles)
            if (TField* f = d->findField(L(t.first)))
                f->setDisplayLabel(tr(t.second));
    }
    LblNumImp->setText(tr("Impegno N°"));
    LblDtaImp->setText(tr("Data"));
    LblImpIni->setText(tr("Importo"));
    LblOggetto->setText(tr("Oggetto:"));
}

void TFormNewLiq::changeEvent(QEvent* event)
{
    // BtnInfo is made after the pages, so it being there shows that the widgets touched by
    // retranslateUi exist. A change of language that comes earlier is only passed on.
    if (event->type() == QEvent::LanguageChange && BtnInfo)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TFormNewLiq::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt sends this event each time the window is shown, while the preparation is for the first
    // time only.
    if (!m_shown)
        FormShow();
}

// --- opening and closing ---------------------------------------------------------------------------------

void TFormNewLiq::FormShow()
{
    if (m_shown)
        return;
    // Set before the rest, because Step and UpdateButtons do nothing useful until it is true, and
    // restoreShared takes it as the sign that there is something to give back.
    m_shown = true;
    movements::TDMGestGenerale* g = General();
    FramCredDebNewLiq->SetSession(g ? g->Session() : nullptr);
    FramCredDebNewLiq->Inizializza(L("C"));
    DettImp->Open();
    if (TFormGestSpesa* f = TFormGestSpesa::instance())
        DettImp->SetRegisterCaller(f->FormCaption, f->FormUser, f->FormRights);
    try {
        CFEser->open();
        if (TDMVwGestSpese* v = TDMVwGestSpese::instance())
            if (!v->CFResponsabili->active())
                v->CFResponsabili->open();
    } catch (const EDatabaseError& e) {
        // A failed opening is told to the user and the form goes on. With no open list of years
        // the combo stays empty and the wizard can't get past the second step.
        ShowMsgDlg(windowTitle(), e.message(), IconError, BtnOk);
    }
    const QString year = QString::number(CurrentWorkDate().year());
    if (CFEser->active())
        CFEser->locate(L("ESER"), year.toLongLong());
    // The combo takes the year of the row actually reached, not the one looked for, so it agrees
    // with the data set even when the working year isn't in the list.
    DBLKEser->SetLookupValue(FieldText(CFEser, "ESER"));
    // the shared chapters and the commitment's details follow the wizard while it is open
    if (g) {
        // The present master is saved before it is replaced, as restoreShared needs it to put the
        // chapters back.
        m_oldChapterMaster = g->CfCapitoliPeg->masterSource();
        g->CfCapitoliPeg->setMasterSource(DSEser);
    }
    if (TDMGestSpese* s = TDMGestSpese::instance()) {
        // The details are closed while their master changes, and opened again below only after the
        // commitments they depend on.
        s->CFDettImp->close();
        m_oldDettMaster = s->CFDettImp->masterSource();
        s->CFDettImp->setMasterSource(DSImpegni);
    }
    try {
        CFImpegni->open();
        if (TDMGestSpese* s = TDMGestSpese::instance())
            s->CFDettImp->open();
    } catch (const EDatabaseError& e) {
        ShowMsgDlg(windowTitle(), e.message(), IconError, BtnOk);
    }
    // Nothing is chosen yet. The id and the stamp are filled by keepCurrentCommitment when the
    // second step is entered.
    m_idImp.clear();
    m_lockStamp.clear();
    Genera->ClearFlags();
    EdtDataFlt->SetText(QString());
    m_history.clear();
    showPage(TS1, false);
}

// What the wizard changed in the shared data sets, given back once.
void TFormNewLiq::restoreShared()
{
    // Finish, cancel, failure and destructor all come through here, so it acts once, and not at
    // all for a form never shown, which has borrowed nothing.
    if (m_restored || !m_shown)
        return;
    m_restored = true;
    FramCredDebNewLiq->Chiudi();
    DettImp->Close();
    if (result() != 1)
        if (TFormGestSpesa* form = TFormGestSpesa::instance())
            form->PositionOnShownMovement();
    if (movements::TDMGestGenerale* g = General())
        g->CfCapitoliPeg->setMasterSource(m_oldChapterMaster);
    if (TDMGestSpese* s = TDMGestSpese::instance()) {
        s->CFDettImp->close();
        // If the details had no master before, they go under the data module's own commitments
        // instead of being left tied to a source of this form.
        s->CFDettImp->setMasterSource(m_oldDettMaster ? m_oldDettMaster : s->DSImpegni);
        try {
            // A failure to reopen is dropped: this method also runs from the destructor, and an
            // exception leaving it would end the program.
            s->CFDettImp->open();
        } catch (const EDatabaseError&) {
        }
    }
}

void TFormNewLiq::abandon()
{
    // each step on its own, and what the caller is told is the failure that ended the run, not one
    // of the clean-up
    const std::function<void()> steps[] = {[this] { Genera->DeleteStaging(); }, [this] { releaseCommitment(); },
                                           [this] { restoreShared(); }, [this] { QDialog::done(2); }};
    for (const auto& step : steps) {
        try {
            step();
        } catch (...) {
        }
    }
}

// --- steps -----------------------------------------------------------------------------------------------

QWidget* TFormNewLiq::CurrentPage() const { return WizardPages->currentWidget(); }

// Gives the number of the step for the title, 0 while the form isn't shown. Note that TS4 counts
// as 3 and TS3 as 4.
int TFormNewLiq::Step() const
{
    QWidget* p = WizardPages ? WizardPages->currentWidget() : nullptr;
    if (!m_shown || !p)
        return 0;
    return p == TS1 ? 1 : p == TS2 ? 2 : p == TS4 ? 3 : 4;
}

// Any index other than 1, including no selection, counts as "L", so an automatic payment order
// comes only from an explicit choice.
QString TFormNewLiq::KindCode() const { return RGTipoLiq->ItemIndex() == 1 ? L("E") : L("L"); }

// The order is binding: the page must be current before the title is written, because Step reads
// it, and before enterPage, because keepCurrentCommitment works only with TS2 in front. The
// buttons come last, when the state of the step is settled.
void TFormNewLiq::showPage(QWidget* page, bool backwards)
{
    m_back = backwards;
    WizardPages->setCurrentWidget(page);
    retranslateUi();
    enterPage(page, backwards);
    UpdateButtons();
}

// Does what a step needs when it is entered. The first needs nothing.
void TFormNewLiq::enterPage(QWidget* page, bool backwards)
{
    if (page == TS2) {
        if (backwards) {
            // The release comes first and the rows are read again after it, so the stamp that
            // keepCurrentCommitment then takes is from the fresh row and fits the next attempt to
            // lock.
            releaseCommitment();
            table::RefreshKeepingPosition(CFImpegni);
        }
        keepCurrentCommitment();
    } else if (page == TS4) {
        enterStep3(backwards);
    } else if (page == TS3) {
        TFrameGenera::Run run;
        run.fromLiquidation = false;
        // The payment order is asked for only with kind "E". The source is the locked commitment,
        // hence fromLiquidation is false.
        run.paymentOrders = KindCode() == L("E");
        run.sourceId = m_idImp;
        run.duplicates = true;
        Genera->Prepare(run);
    }
}

void TFormNewLiq::enterStep3(bool backwards)
{
    PCastelletto->SetPageVisible(PCastelletto->CastellettoCdC, true);
    // The step starts with no detail being edited, which is also the mode that pageComplete asks
    // for before going on.
    DettImp->SetMode(table::ModeRicerca);
    if (backwards) {
        // the staging of step 4 and the invoices it locked are given back
        Genera->DeleteStaging();
        return;
    }
    const QString idCapitolo = FieldText(CFImpegni, "IDCAPITOLO");
    // The frame must know the commitment before it is asked whether there are details: if so they
    // are loaded, otherwise its fields are emptied of those of the previous one.
    DettImp->SetCommitment(m_idImp, idCapitolo);
    if (DettImp->HasDetails())
        DettImp->CaricaDaDettaglio();
    else
        DettImp->Svuota();
    showCommitmentHeader();
    PCastelletto->SetYear(FieldText(CFImpegni, "ESER"));
    // The panel is given the year before the chapter, and both come from the row of the
    // commitment, not from the working date.
    PCastelletto->RefreshChapter(idCapitolo);
    DettImp->ApplyChapterCostCentres(idCapitolo);
}

// Fills the line above the details. With no current row each label is emptied, so nothing remains
// of an earlier commitment.
void TFormNewLiq::showCommitmentHeader()
{
    LNumImp->setText(FieldText(CFImpegni, "NUMIMP"));
    TField* date = CFImpegni->active() && !CFImpegni->isEmpty() ? CFImpegni->findField(L("DTAIMP")) : nullptr;
    LDtaImp->setText(date ? date->displayText() : QString());
    TField* amount = CFImpegni->active() && !CFImpegni->isEmpty() ? CFImpegni->findField(L("IMPINI")) : nullptr;
    LImpIni->setText(amount ? FormatCurrency(amount->asAmount()) : QString());
    LOggetto->setText(table::ShownText(CFImpegni->active() && !CFImpegni->isEmpty() ? CFImpegni->findField(L("OGGETTO")) : nullptr));
}

// Remembers the id and lock stamp of the current row, or empties both if there is none.
void TFormNewLiq::keepCurrentCommitment()
{
    // After the second step the stamp is the one given back by the lock. A reload of the list must
    // not overwrite it or move the run to another commitment.
    if (CurrentPage() != TS2)
        return;
    m_idImp = FieldText(CFImpegni, "IDIMP");
    m_lockStamp = FieldText(CFImpegni, "TMSLOCK");
}

// Asks the server for the lock with the stamp read together with the row. False leaves the wizard
// on the second step.
bool TFormNewLiq::lockCommitment()
{
    if (m_idImp.isEmpty())
        return false;
    QStringList a{m_idImp, GetSessionCode(), m_lockStamp, L("?")};
    if (!Call("pkGestSpeseImp", "fnCFImpCFLiqCfMandRlkDph", a))
        return false;
    // The fourth argument went in as "?" and comes back with the new stamp. m_locked is set only
    // here, after a successful call, so a refused lock is never released.
    m_lockStamp = a.value(3);
    m_locked = true;
    return true;
}

// Does nothing without a lock, so each way out can call it without asking. The id must still be
// that of the locked commitment, which keepCurrentCommitment ensures by not acting outside the
// second step.
void TFormNewLiq::releaseCommitment()
{
    if (!m_locked)
        return;
    QStringList a{m_idImp, GetSessionCode()};
    Call("pkGestSpeseImp", "fnCFImpCFLiqCFMandRls", a);
    m_locked = false;
}

// Tells whether the current step lets the user go on. The third wants at least one detail and none
// being edited, and the fourth leaves the answer to the generation frame.
bool TFormNewLiq::pageComplete() const
{
    QWidget* p = CurrentPage();
    if (p == TS1)
        return true;
    if (p == TS2)
        return CFImpegni->active() && !CFImpegni->isEmpty();
    if (p == TS4)
        return DettImp->HasDetails() && DettImp->Mode() == table::ModeRicerca;
    return Genera->Complete();
}

void TFormNewLiq::UpdateButtons()
{
    if (!BtnNext || !m_shown)
        return;
    QWidget* p = CurrentPage();
    // Between generation and confirmation going back is barred, while cancelling is still
    // possible. Once confirmed, it is cancelling that is barred.
    const bool pending = Genera->Generated() && !Genera->Confirmed();
    BtnNext->setEnabled(p != TS3 && pageComplete());
    BtnFine->setEnabled(p == TS3 && pageComplete());
    BtnPrior->setEnabled(!m_history.isEmpty() && !pending && (p != TS4 || DettImp->Mode() == table::ModeRicerca) &&
                         (p != TS3 || Genera->DetailMode() == table::ModeRicerca));
    BtnAnnulla->setEnabled(!Genera->Confirmed());
}

void TFormNewLiq::BtnNextClick()
{
    // The method can also be reached from code, so it holds itself to the same conditions as the
    // button. BtnPriorClick and BtnAnnullaClick do likewise.
    if (!BtnNext->isEnabled())
        return;
    QWidget* p = CurrentPage();
    QWidget* next = nullptr;
    if (p == TS1) {
        // Kind "E" also makes the payment order, so the user is warned first. Any answer other
        // than OK leaves the wizard on the first step.
        if (KindCode() == L("E") &&
            ShowMsgDlg(windowTitle(), tr("Attenzione!") + L("\n\r") + tr("Si sta per inserire una liquidazione con la generazione automatica del mandato."),
                       IconWarning, BtnOk) != ResultOk)
            return;
        next = TS2;
    } else if (p == TS2) {
        // The id and stamp are read once more just before the lock, so the commitment locked is
        // the row now current in the grid.
        keepCurrentCommitment();
        if (!lockCommitment())
            return;
        TField* amount = CFImpegni->findField(L("IMPINI"));
        PCastelletto->RefreshCommitment(m_idImp, amount ? amount->asAmount() : Amount());
        next = TS4;
    } else if (p == TS4) {
        next = TS3;
    }
    if (!next)
        return;
    // The page is recorded only when the move really takes place. A refused lock has already
    // returned and leaves no trace in the history.
    m_history.append(p);
    showPage(next, false);
}

void TFormNewLiq::BtnPriorClick()
{
    if (!BtnPrior->isEnabled() || m_history.isEmpty())
        return;
    // The page is taken off the history as it is shown, so going forward again records it once.
    // The true makes enterPage undo the later step instead of preparing a new one.
    QWidget* page = m_history.takeLast();
    showPage(page, true);
}

// Ends the run, called by the button and by a successful confirmation. The test on the page and on
// Complete makes a call at any other moment harmless.
void TFormNewLiq::BtnFineClick()
{
    if (CurrentPage() != TS3 || !Genera->Complete())
        return;
    releaseCommitment();
    if (!Cyclic) {
        // The shared data sets are given back before the dialog closes, so the caller already
        // finds them under their own masters.
        restoreShared();
        done(1);
        return;
    }
    // the next commitment at once: back to its choice, with nothing to go back to
    table::RefreshKeepingPosition(CFImpegni);
    // The flags are cleared before the page changes, because UpdateButtons reads them: a
    // confirmation still standing would keep the cancel button disabled in the new round.
    // m_resultId isn't cleared and keeps the last liquidation confirmed.
    Genera->ClearFlags();
    m_history.clear();
    showPage(TS2, false);
}

void TFormNewLiq::BtnAnnullaClick()
{
    if (!BtnAnnulla->isEnabled())
        return;
    QWidget* p = CurrentPage();
    // Only the fourth step has staging to delete. It goes before the lock on the commitment it was
    // made from.
    if (p == TS3)
        Genera->DeleteStaging();
    if (p == TS3 || p == TS4)
        releaseCommitment();
    // The result is set ahead of done, because restoreShared reads it to decide whether the
    // expenditure form returns to the movement it was showing.
    setResult(2);
    restoreShared();
    done(2);
}

void TFormNewLiq::reject()
{
    // the window's close and Escape cancel as "Annulla" does; after a confirmation only close
    if (BtnAnnulla->isEnabled()) {
        BtnAnnullaClick();
        return;
    }
    // Here the cancel button is disabled. Both calls do nothing if the end of the run has already
    // made them.
    releaseCommitment();
    restoreShared();
    // What has been confirmed stays confirmed, so closing the window afterwards still reports 1 to
    // the caller.
    QDialog::done(Genera->Confirmed() ? 1 : 2);
}

// --- step 2: the commitment --------------------------------------------------------------------------------

void TFormNewLiq::yearChosen()
{
    const QString year = DBLKEser->LookupValue().trimmed();
    if (year.isEmpty() || !CFEser->active())
        return;
    // Moving the years is enough: the commitments follow as their detail. The id and stamp are
    // then taken from the new current row.
    CFEser->locate(L("ESER"), year.toLongLong());
    keepCurrentCommitment();
    UpdateButtons();
}

void TFormNewLiq::BtnRicercaClick()
{
    if (BtnViewAll->isChecked())
        return;
    // The text of the conditions and their values are collected side by side. Number 12 and
    // chapter 100 give the two conditions on :FLTNUM and :FLTCAP, joined with AND, and the values
    // 12 and 100 under the same names.
    QString condition;
    QVariantHash values;
    const auto add = [&condition](const QString& piece) { condition = table::AppendAndCondition(condition, piece); };
    // every value typed is bound; the condition holds only the program's text
    if (const QString n = Digits(EdtNumFlt); !n.isEmpty()) {
        add(L("NUMIMP = :FLTNUM"));
        values.insert(L("FLTNUM"), n.toLongLong());
    }
    if (EdtDataFlt->Date().isValid()) {
        add(L("DTAIMP = :FLTDATA"));
        values.insert(L("FLTDATA"), ToIsoDate(EdtDataFlt->Date()));
    }
    if (const QString c = Digits(FramCredDebNewLiq->EdtIdCredDeb); !c.isEmpty()) {
        // The creditor is recorded on the details and not on the commitment, so a commitment is
        // listed when at least one of its details has that creditor.
        add(L("IDIMP IN ( SELECT IDIMP FROM CFDETTIMPEGNI WHERE IDCREDDEB = :FLTCRED )"));
        values.insert(L("FLTCRED"), c.toLongLong());
    }
    if (const QString r = EdtCodResp->GetText().trimmed(); !r.isEmpty()) {
        add(L("CODRESP = :FLTRESP"));
        // This code is bound as text, unlike the numbers around it, so leading zeros count: "0012"
        // isn't the same as "12".
        values.insert(L("FLTRESP"), r);
    }
    if (const QString c = Digits(EdtCapitolo); !c.isEmpty()) {
        add(L("CAP = :FLTCAP"));
        values.insert(L("FLTCAP"), c.toLongLong());
    }
    if (const QString a = Digits(EdtArticolo); !a.isEmpty()) {
        add(L("ART = :FLTART"));
        values.insert(L("FLTART"), a.toLongLong());
    }
    m_searchFilter = condition;
    CFImpegni->close();
    // With no condition the filter is empty and the list shows the whole year. The values are set
    // after the filter, whose text names their parameters.
    CFImpegni->setFilterSql(condition);
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        CFImpegni->paramByName(it.key()).setValue(it.value());
    try {
        CFImpegni->open();
    } catch (const EDatabaseError& e) {
        // After a failure the list stays closed. The calls below then empty the remembered
        // commitment and disable the button for going on.
        ShowMsgDlg(windowTitle(), e.message(), IconError, BtnOk);
    }
    keepCurrentCommitment();
    UpdateButtons();
}

// Checked, it removes the filter but not the year, which still comes from the master. Unchecked,
// it applies the search again with the conditions still in the fields.
void TFormNewLiq::BtnViewAllClick()
{
    if (BtnViewAll->isChecked()) {
        CFImpegni->close();
        CFImpegni->setFilterSql(QString());
        try {
            CFImpegni->open();
        } catch (const EDatabaseError&) {
        }
        // Also needed when the opening fails: with the list closed it empties the id, so no
        // earlier commitment stays chosen.
        keepCurrentCommitment();
        UpdateButtons();
        return;
    }
    BtnRicercaClick();
}

} // namespace corvan::expenditure
