/*
 * Leads the user through three pages, from the loan quotas falling due to the payment orders made
 * from them. Avanti has the database prepare work rows for the session and lists those matching
 * the criteria, ControlloDisponibilita marks the chosen rows and reads back which are covered, and
 * GeneraMandati, enabled by a check that left none uncovered, generates the orders and lists them
 * from a database view. The steps share m_checked (the check passed), m_stack (pages to go back
 * to) and m_view (the view to drop). Closing the wizard removes the work rows and the view.
 */
#include "loans/FrmGenMandRatScad.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "loans/DMMutui.h"
#include "loans/FrmEntiMut.h"
#include "loans/QuotaPickers.h"
#include "movements/FrmDlgCodGest.h"
#include "movements/MovementFormTools.h"
#include "movements/WizardParts.h"

#include <QGridLayout>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QItemSelectionModel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace corvan::loans {

namespace {

QString S(const char* s) { return QString::fromUtf8(s); }
const QString kPackage = S("pkMutui");

// One callback shared by the wizards of the whole program, kept in a function static so that it
// exists from the first use. It is empty until SetConfirmation is called, and GeneraMandati does
// nothing while it is.
TFormGenMandRatScad::Confirmation& ConfirmationOf()
{
    static TFormGenMandRatScad::Confirmation c;
    return c;
}

// A missing column and a null value both give an empty string, so callers test isEmpty for either
// case, as CodiceGestionale does to learn whether a quota has a commitment.
QString Text(TDataSet* ds, const char* name)
{
    TField* f = ds->findField(S(name));
    return f && !f->isNull() ? f->asString() : QString();
}

// Column types are declared by name for whichever query is made, even if its SELECT lacks some of
// them. IDDISPONIB, the id of a work row, is the default key; queries over other rows set their
// own key afterwards. The owner gets both the query and its source, and the source is handed back
// through the last parameter.
TCVOraQuery* Query(QObject* owner, TCVOraSession* session, const char* name, const QString& sql, TDataSource** source)
{
    auto* q = new TCVOraQuery(session, sql, owner);
    q->setObjectName(S(name));
    for (const char* a : {"IMPMAND", "IMPDISPONIB", "TOTIMP", "IMPINI"})
        q->setColumnType(S(a), FieldType::Amount);
    for (const char* d : {"DTASCADRATA", "DTAGENERAZIONE", "DTAMAND"})
        q->setColumnType(S(d), FieldType::Date);
    q->setKeyFields(S("IDDISPONIB"));
    *source = new TDataSource(q, owner);
    return q;
}

// The callers append further conditions beginning with AND, so this text has to end inside its
// WHERE clause. CODSES keeps one session from seeing another's rows.
const QString kWork = S("SELECT * FROM MUDISPONIBMAND WHERE CODSES = :CODSES");

// The caption and value labels of a group, one line each; a long value wraps, never widening the
// group at the expense of the tree beside it.
QGridLayout* LabelLines(QGroupBox* box, const char* const* captions, const char* const* names, QLabel** labels, int count)
{
    auto* grid = new QGridLayout(box);
    for (int d = 0; d < count; ++d) {
        grid->addWidget(TrCaption(new QLabel(box), captions[d], &TFormGenMandRatScad::tr), d, 0);
        labels[d] = new QLabel(box);
        labels[d]->setObjectName(S(names[d]));
        labels[d]->setWordWrap(true);
        labels[d]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        grid->addWidget(labels[d], d, 1);
    }
    return grid;
}

} // namespace

TDMGenMandRatScad::TDMGenMandRatScad(TCVOraSession* session, QObject* parent) : QObject(parent)
{
    setObjectName(S("DMGenMandRatScad"));
    // No SQL yet: fill writes it according to the criteria, and CFMovGenerati gets its own in
    // GeneraMandati, when the name of the view is known.
    CFMovimenti = Query(this, session, "CFMovimenti", QString(), &DSMovimenti);
    CFMovConDisp = Query(this, session, "CFMovConDisp",
                         kWork + S(" AND RISDISPONIB = 'S' AND FLSELEZIONE = 'S' ORDER BY DTASCADRATA, ESERIMP, NUMIMP, CAP, ART"), &DSMovConDisp);
    // The condition is the exact complement of the one above. COALESCE turns a null answer into N,
    // so a chosen row without an answer lands among the uncovered ones and holds back the
    // generation; a plain <> 'S' would drop it from both lists.
    CFMovSenzaDisp = Query(this, session, "CFMovSenzaDisp",
                           kWork + S(" AND COALESCE(RISDISPONIB, 'N') <> 'S' AND FLSELEZIONE = 'S' ORDER BY DTASCADRATA, ESERIMP, NUMIMP, CAP, ART"),
                           &DSMovSenzaDisp);
    // the reason of a quota without availability in words, beside its short code
    CFMovSenzaDisp->addCalcField(S("MOTIVO"), FieldType::Text, 80);
    // The texts are just marked for translation here and translated when the field is calculated,
    // in the language then in use. A code padded with blanks is still recognised: "ANN " gives the
    // text about the cancelled commitment. An unknown or empty code leaves the reason blank.
    CFMovSenzaDisp->setOnCalcFields([](TDataSet& d) {
        const QString code = d.fieldByName(S("DESRISDISPONIB"))->asString().trimmed();
        const char* why = code == QLatin1String("IMP")   ? QT_TRANSLATE_NOOP("corvan::loans::TDMGenMandRatScad", "la quota non ha un impegno o un importo")
                          : code == QLatin1String("ANN") ? QT_TRANSLATE_NOOP("corvan::loans::TDMGenMandRatScad", "l'impegno della quota è annullato")
                          : code == QLatin1String("BEN") ? QT_TRANSLATE_NOOP("corvan::loans::TDMGenMandRatScad", "l'ente mutuante non ha un creditore")
                          : code == QLatin1String("DIS") ? QT_TRANSLATE_NOOP("corvan::loans::TDMGenMandRatScad",
                                                                             "nessun dettaglio dell'impegno ha l'importo della quota da liquidare")
                                                         : nullptr;
        d.fieldByName(S("MOTIVO"))->setAsString(why ? QCoreApplication::translate("corvan::loans::TDMGenMandRatScad", why) : QString());
    });
    CFMovGenerati = Query(this, session, "CFMovGenerati", QString(), &DSMovGenerati);
    // The rows here are orders, not work rows, so the key differs from the default; MostraMandato
    // locates by it.
    CFMovGenerati->setKeyFields(S("IDMAND"));
    MUEntiMutuanti = Query(this, session, "MUEntiMutuanti",
                           S("SELECT IDENTEMUTUANTE AS ID, IDENTEMUTUANTE, DESENTEMUTUANTE, IDCREDDEB FROM MUENTIMUTUANTI ORDER BY IDENTEMUTUANTE"),
                           &DSEntiMutuanti);
    MUEntiMutuanti->setKeyFields(S("ID"));
    // The left joins keep the quota's row even when it has no destination, code, centre or
    // chapter; the matching columns are then null and show as blank. The chapter must be joined
    // before CFCODGESTS, whose condition uses c.CODVOCE as well as the code.
    CFDettQuota = Query(this, session, "CFDettQuota",
                        S("SELECT w.IDDISPONIB, c.ESER AS ESERCAP, c.NUMCDR, c.DESCDR, c.CODRESP, c.DESRESP, c.UEB, c.CODVOCE, ") + Ml("DESGEST", "g") + S(", ") +
                            Ml("DESCDC", "cc") + S(", ") + Ml("DESENTEMUTUANTE", "e") +
                            S(", u.DESDEST, u.CAPE, u.ARTE, u.UEBE, u.DESANAGRCAPE"
                              " FROM MUDISPONIBMAND w LEFT JOIN VWFRMCAPPEGDES c ON c.IDCAPITOLO = w.IDCAPITOLO "
                              "LEFT JOIN VWFRMCFDESTUSO u ON u.IDDESTUSO = w.IDDESTUSO "
                              "LEFT JOIN CFCODGESTS g ON g.CODGEST = w.CODGEST AND g.CODVOCEESTESO = c.CODVOCE "
                              "LEFT JOIN CFCENTRIDICOSTORICAVO cc ON cc.CODCDC = w.CODCDC "
                              "LEFT JOIN MUENTIMUTUANTI e ON e.IDENTEMUTUANTE = w.IDENTEMUTUANTE "
                              "WHERE w.IDDISPONIB = :IDDISPONIB AND w.CODSES = :CODSES"),
                        &DSDettQuota);
    CFDettQuota->setMultiLanguageFields({S("DESCDR"), S("DESGEST"), S("DESCDC"), S("DESENTEMUTUANTE"), S("DESDEST"), S("DESANAGRCAPE")});
    CFCapitoloGen = Query(this, session, "CFCapitoloGen",
                          S("SELECT IDCAPITOLO, ESER, NUMCDR, DESCDR, CODRESP, DESRESP, UEB, CODVOCE FROM VWFRMCAPPEGDES WHERE IDCAPITOLO = :IDCAPITOLO"),
                          &DSCapitoloGen);
    CFCapitoloGen->setKeyFields(S("IDCAPITOLO"));
    CFCapitoloGen->setMultiLanguageFields({S("DESCDR")});
}

void TFormGenMandRatScad::SetConfirmation(Confirmation confirm) { ConfirmationOf() = std::move(confirm); }

// The pages are added in the order of the indexes 0, 1 and 2, which goTo, setButtons and Indietro
// use as plain numbers. Moving a page means changing those numbers too.
TFormGenMandRatScad::TFormGenMandRatScad(TDMGenMandRatScad* dm, const QString& caption, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_caption(caption)
{
    setObjectName(S("FormGenMandRatScad"));
    setWindowTitle(caption);
    auto* outer = new QVBoxLayout(this);
    Pages = new QStackedWidget(this);
    outer->addWidget(Pages, 1);
    // first page: the criteria
    auto* first = new QWidget(Pages);
    auto* firstRow = new QHBoxLayout(first);
    firstRow->addWidget(movements::NewWizardPicture(first, "Image1", 180, 330), 0, Qt::AlignTop);
    auto* fv = new QVBoxLayout;
    firstRow->addLayout(fv, 1);
    fv->addWidget(TrCaption(new QLabel(first), QT_TR_NOOP("Generazione dei Mandati"), tr));
    fv->addWidget(TrCaption(new QLabel(first), QT_TR_NOOP("da Rate in Scadenza"), tr));
    fv->addWidget(TrCaption(new QLabel(first), QT_TR_NOOP("Generazione guidata dei mandati relativi alle Rate in scadenza."), tr));
    fv->addWidget(TrCaption(new QLabel(first), QT_TR_NOOP("Premere Avanti per vedere tutte le rate dell'esercizio in corso."), tr));
    auto* period = TrCaption(new QGroupBox(first), QT_TR_NOOP(" Rate in scadenza "), tr);
    auto* pg = new QGridLayout(period);
    EdtDal = new controls::TCVDBDateTime(period);
    EdtDal->setObjectName(S("EdtDal"));
    EdtDal->SetMandatory(true);
    EdtAl = new controls::TCVDBDateTime(period);
    EdtAl->setObjectName(S("EdtAl"));
    EdtAl->SetMandatory(true);
    pg->addWidget(TrCaption(new QLabel(period), QT_TR_NOOP("Dal"), tr), 0, 0);
    pg->addWidget(EdtDal, 0, 1);
    pg->addWidget(TrCaption(new QLabel(period), QT_TR_NOOP("Al"), tr), 0, 2);
    pg->addWidget(EdtAl, 0, 3);
    fv->addWidget(period);
    auto* lender = TrCaption(new QGroupBox(first), QT_TR_NOOP(" Ente Mutuante "), tr);
    auto* lg = new QHBoxLayout(lender);
    EdtEnte = new controls::TCVEdit(lender);
    EdtEnte->setObjectName(S("EdtEnte"));
    EdtEnte->setValidator(new QRegularExpressionValidator(QRegularExpression(S("[0-9]{0,9}")), EdtEnte));
    EdtEnte->SetLookupSource(m_dm->DSEntiMutuanti);
    EdtEnte->SetLookupField(S("IDENTEMUTUANTE"));
    EdtEnte->SetValidateOnChange(true);
    EdtEnte->EnabledValidation = true;
    CBEnte = new controls::TCVDBLookupCombo(lender);
    CBEnte->setObjectName(S("CBEnte"));
    CBEnte->SetLookupTable(m_dm->DSEntiMutuanti);
    CBEnte->SetLookupField(S("IDENTEMUTUANTE"));
    CBEnte->SetSelected({S("DESENTEMUTUANTE\t40\tEnte mutuante")});
    // Edit and combo follow each other, and the comparison in both handlers stops them from
    // calling one another without end.
    connect(EdtEnte, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (CBEnte->LookupValue() != t)
            CBEnte->SetLookupValue(t);
    });
    connect(CBEnte, &controls::TCVDBLookupCombo::OnChange, this, [this] {
        if (CBEnte->LookupValue() != EdtEnte->GetText())
            EdtEnte->SetText(CBEnte->LookupValue());
    });
    lg->addWidget(EdtEnte);
    lg->addWidget(CBEnte, 1);
    fv->addWidget(lender);
    RGTipo = new controls::TCVRadioGroup(first);
    RGTipo->setObjectName(S("RGTipo"));
    RGTipo->SetItems({tr("Tutti"), tr("Quota Capitale"), tr("Quota Interesse")});
    // Runs parallel to the items above: position 0, both kinds, has an empty value, which makes
    // fill leave out the condition on TIPO. A new item needs its value at the same position.
    RGTipo->Values = {QString(), S("C"), S("I")};
    RGTipo->SetItemIndex(0);
    fv->addWidget(RGTipo);
    fv->addStretch(1);
    Pages->addWidget(first);
    // second page: the quotas falling due and their availability
    auto* second = new QWidget(Pages);
    auto* sv = new QVBoxLayout(second);
    LblPeriodo = new QLabel(second);
    LblPeriodo->setObjectName(S("LblPeriodo"));
    sv->addWidget(LblPeriodo);
    DBTreeMand = new QTreeWidget(second);
    DBTreeMand->setObjectName(S("DBTreeMand"));
    DBTreeMand->setHeaderHidden(true);
    DBTreeMand->setSelectionMode(QAbstractItemView::MultiSelection);
    // Deselecting inside the handler fires the signal again. The nested pass finds fewer selected
    // items, so it comes to an end, and selectedItems returns a separate list, so the loop is not
    // disturbed. The amount in UserRole + 1 is in cents and is put there by showQuotas.
    connect(DBTreeMand->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // a quota with nothing to pay cannot stay chosen
        for (QTreeWidgetItem* i : DBTreeMand->selectedItems())
            if (i->data(0, Qt::UserRole + 1).toLongLong() <= 0)
                i->setSelected(false);
    });
    auto* middle = new QHBoxLayout;
    middle->addWidget(DBTreeMand, 2);
    auto* details = TrCaption(new QGroupBox(second), QT_TR_NOOP("Dettagli della quota"), tr);
    details->setObjectName(S("GBDettagli"));
    // Captions, object names and the Det indexes share one order. MostraDettagli writes by index,
    // so a line added or moved in one array alone would put values beside the wrong caption.
    const char* detailCaptions[DetailCount] = {QT_TR_NOOP("Capitolo"), QT_TR_NOOP("Esercizio"),     QT_TR_NOOP("C.di R."),  QT_TR_NOOP("Responsabile"),
                                               QT_TR_NOOP("UEB"),      QT_TR_NOOP("Voce economica"), QT_TR_NOOP("Impegno"),  QT_TR_NOOP("Mandato"),
                                               QT_TR_NOOP("Creditore"), QT_TR_NOOP("Ente mutuante"), QT_TR_NOOP("Cod. Gestionale"), QT_TR_NOOP("C.di C."),
                                               QT_TR_NOOP("Destinazione")};
    const char* detailNames[DetailCount] = {"LblDetCap", "LblDetEser", "LblDetCdr",  "LblDetResp",    "LblDetUeb", "LblDetVoce",
                                            "LblDetImp", "LblDetMand", "LblDetCred", "LblDetEnte", "LblDetCodGest", "LblDetCdc", "LblDetDest"};
    QGridLayout* dg = LabelLines(details, detailCaptions, detailNames, Det, DetailCount);
    BtnCodGest = TrCaption(new QPushButton(details), QT_TR_NOOP("Cod. Gestionale"), tr);
    BtnCodGest->setObjectName(S("BtnCodGest"));
    dg->addWidget(BtnCodGest, DetailCount, 0, 1, 2);
    middle->addWidget(details, 1);
    sv->addLayout(middle, 2);
    // The details follow the current row, which is not the same as the selected rows: looking at a
    // quota does not require it to be chosen for payment.
    connect(DBTreeMand, &QTreeWidget::currentItemChanged, this, [this] { MostraDettagli(); });
    connect(BtnCodGest, &QPushButton::clicked, this, [this] { CodiceGestionale(); });
    auto* row = new QHBoxLayout;
    // Serves the row of the second page and the navigation bar alike, hence the parent and the
    // layout as parameters.
    const auto button = [&](QWidget* parent, QBoxLayout* l, const char* name, const char* caption) {
        auto* b = TrCaption(new QPushButton(parent), caption, tr);
        b->setObjectName(S(name));
        l->addWidget(b);
        return b;
    };
    BtnSelTutti = button(second, row, "BtnSelTutti", QT_TR_NOOP("Seleziona tutti"));
    BtnSelTutti->setCheckable(true);
    BtnControllo = button(second, row, "BtnControllo", QT_TR_NOOP("Controllo disponibilità"));
    BtnAnnullaControllo = button(second, row, "BtnAnnullaControllo", QT_TR_NOOP("Annulla"));
    BtnGenera = button(second, row, "BtnGenera", QT_TR_NOOP("Genera Mandati"));
    row->addStretch(1);
    sv->addLayout(row);
    auto* grids = new QHBoxLayout;
    auto* covered = TrCaption(new QGroupBox(second), QT_TR_NOOP("Movimenti con disponibilità"), tr);
    auto* cl = new QVBoxLayout(covered);
    DBGMandCDisp = new controls::TCVwwDBGrid(covered);
    DBGMandCDisp->setObjectName(S("DBGMandCDisp"));
    cl->addWidget(DBGMandCDisp);
    auto* uncovered = TrCaption(new QGroupBox(second), QT_TR_NOOP("Movimenti senza disponibilità"), tr);
    auto* ul = new QVBoxLayout(uncovered);
    DBGMandSDisp = new controls::TCVwwDBGrid(uncovered);
    DBGMandSDisp->setObjectName(S("DBGMandSDisp"));
    TrCaption(DBGMandSDisp, QT_TR_NOOP("Tasto destro per esportare i dati"), tr, CaptionRole::ToolTip);
    DBGMandSDisp->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The format is copied into the handler by name because a structured binding cannot be
    // captured directly before C++20, and the handler runs long after the loop is over.
    for (const auto& [caption, format] : {std::pair{QT_TR_NOOP("Html"), movements::form::ExportFormat::Html},
                                          std::pair{QT_TR_NOOP("Excel"), movements::form::ExportFormat::Excel}}) {
        auto* action = TrCaption(new QAction(DBGMandSDisp), caption, tr);
        DBGMandSDisp->addAction(action);
        connect(action, &QAction::triggered, this, [this, format = format] {
            movements::form::ExportMovementGrid(DBGMandSDisp, format, m_caption, DBGMandSDisp->actions());
        });
    }
    ul->addWidget(DBGMandSDisp);
    grids->addWidget(covered);
    grids->addWidget(uncovered);
    sv->addLayout(grids, 1);
    Pages->addWidget(second);
    // third page: the orders generated
    auto* third = new QWidget(Pages);
    auto* tv = new QVBoxLayout(third);
    tv->addWidget(TrCaption(new QLabel(third), QT_TR_NOOP("Mandati Generati"), tr));
    auto* generated = new QHBoxLayout;
    DBTreeGen = new QTreeWidget(third);
    DBTreeGen->setObjectName(S("DBTreeGen"));
    DBTreeGen->setHeaderHidden(true);
    generated->addWidget(DBTreeGen, 1);
    auto* orderData = new QVBoxLayout;
    // The label array passed in is filled by LabelLines, so Ord and CapGen are usable from here
    // on. The stretch goes to the value column, leaving the captions at their own width.
    const auto dataBox = [&](const char* name, const char* caption, const char* const* captions, const char* const* names, QLabel** labels, int count) {
        auto* box = TrCaption(new QGroupBox(third), caption, tr);
        box->setObjectName(S(name));
        QGridLayout* grid = LabelLines(box, captions, names, labels, count);
        grid->setColumnStretch(1, 1);
        orderData->addWidget(box);
    };
    const char* orderCaptions[OrderDetailCount] = {QT_TR_NOOP("Importo"),  QT_TR_NOOP("Oggetto"),   QT_TR_NOOP("C.di R."),        QT_TR_NOOP("Responsabile"),
                                                   QT_TR_NOOP("Capitolo"), QT_TR_NOOP("Creditore"), QT_TR_NOOP("Cod. Gestionale")};
    const char* orderNames[OrderDetailCount] = {"LblOrdImporto", "LblOrdOggetto", "LblOrdCdr", "LblOrdResp", "LblOrdCapitolo", "LblOrdCred", "LblOrdCodGest"};
    dataBox("GBDatiMandato", QT_TR_NOOP(" Dati del mandato "), orderCaptions, orderNames, Ord, OrderDetailCount);
    const char* chapterCaptions[ChapterDetailCount] = {QT_TR_NOOP("Esercizio"), QT_TR_NOOP("C.di R."), QT_TR_NOOP("Responsabile"), QT_TR_NOOP("UEB"),
                                                       QT_TR_NOOP("Voce economica")};
    const char* chapterNames[ChapterDetailCount] = {"LblCapEser", "LblCapCdr", "LblCapResp", "LblCapUeb", "LblCapVoce"};
    dataBox("GBDatiCapitolo", QT_TR_NOOP(" Dati del capitolo "), chapterCaptions, chapterNames, CapGen, ChapterDetailCount);
    orderData->addStretch(1);
    generated->addLayout(orderData, 1);
    tv->addLayout(generated, 1);
    // Filling the page relies on this connection: showOrders makes the first order current, and
    // that shows its data.
    connect(DBTreeGen, &QTreeWidget::currentItemChanged, this, [this] { MostraMandato(); });
    Pages->addWidget(third);

    auto* nav = new QHBoxLayout;
    nav->addStretch(1);
    BtnIndietro = button(this, nav, "BtnIndietro", QT_TR_NOOP("< &Indietro"));
    BtnAvanti = button(this, nav, "BtnAvanti", QT_TR_NOOP("&Avanti >"));
    BtnFine = button(this, nav, "BtnFine", QT_TR_NOOP("&Fine"));
    BtnAnnulla = button(this, nav, "BtnAnnulla", QT_TR_NOOP("Annulla"));
    outer->addLayout(nav);
    connect(BtnAvanti, &QPushButton::clicked, this, [this] { Avanti(); });
    connect(BtnIndietro, &QPushButton::clicked, this, [this] { Indietro(); });
    connect(BtnFine, &QPushButton::clicked, this, [this] { accept(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { reject(); });
    connect(BtnSelTutti, &QPushButton::toggled, this, [this](bool on) { SelezionaTutti(on); });
    connect(BtnControllo, &QPushButton::clicked, this, [this] { ControlloDisponibilita(); });
    connect(BtnAnnullaControllo, &QPushButton::clicked, this, [this] { AnnullaControllo(); });
    connect(BtnGenera, &QPushButton::clicked, this, [this] { GeneraMandati(); });
    retranslateUi();
}

// Covers a wizard destroyed without having been closed. After a normal close m_closed is already
// set and the cleanup is not repeated. The data module must still exist here, since done closes
// its queries.
TFormGenMandRatScad::~TFormGenMandRatScad() { done(QDialog::Rejected); }

// The line with the period holds dates, so it is composed here instead of being a fixed caption.
// Avanti calls this after the search, which makes the line show the interval just used; without a
// start date it is left alone.
void TFormGenMandRatScad::retranslateUi()
{
    RetranslateCaptions(this);
    if (!EdtDal->Date().isNull())
        LblPeriodo->setText(tr("RATE IN SCADENZA DAL ") + EdtDal->GetText() + tr(" AL ") + EdtAl->GetText());
}

// A working date that is missing or does not parse as dd/MM/yyyy gives an invalid date, and the
// year of the system clock is used instead. The interval runs from 1 January to 31 December of
// that year.
void TFormGenMandRatScad::Open()
{
    m_dm->MUEntiMutuanti->open();
    const QDate work = DMMain ? QDate::fromString(DMMain->WorkDate, S("dd/MM/yyyy")) : QDate();
    // the whole year of the working date, as the first page says it shows
    const int year = work.isValid() ? work.year() : QDate::currentDate().year();
    EdtDal->SetDate(QDate(year, 1, 1));
    EdtAl->SetDate(QDate(year, 12, 31));
    goTo(0);
    forms::HideWaitFrame();
}

int TFormGenMandRatScad::Page() const { return Pages->currentIndex(); }

void TFormGenMandRatScad::goTo(int page)
{
    Pages->setCurrentIndex(page);
    setButtons();
}

// The handlers of these buttons test isEnabled before acting, so the conditions here are also the
// rules of the wizard and must be recomputed after a change of page or of m_checked. On page 1 an
// unchecked list offers the check, while a checked one offers the generation or the undoing of the
// check.
void TFormGenMandRatScad::setButtons()
{
    const int page = Page();
    BtnAvanti->setEnabled(page == 0);
    BtnIndietro->setEnabled(page > 0);
    BtnFine->setEnabled(page == 2);
    BtnAnnulla->setEnabled(page != 2);
    BtnControllo->setEnabled(page == 1 && !m_checked);
    BtnGenera->setEnabled(page == 1 && m_checked);
    BtnAnnullaControllo->setEnabled(page == 1 && m_checked);
    // While the check stands the tree is frozen, so that the quotas chosen on screen stay those
    // the database has checked.
    DBTreeMand->setEnabled(!m_checked);
    BtnSelTutti->setEnabled(page == 1 && !m_checked);
}

// The session's rows made anew and those of the criteria shown.
bool TFormGenMandRatScad::fill()
{
    // The work rows must exist before the query reads them. If the call fails, the query and the
    // tree are left as they were.
    QStringList args{GetSessionCode()};
    if (!CallStoredFunction(LoansProc(), kPackage, S("fnMUDisponibMandIns"), args))
        return false;
    // Both ends of the interval are included. The optional conditions are added to the text and
    // their parameters set under the same two tests, which must stay paired: with kind C and no
    // lender the text gets :TIPO but not :ENTE, and just TIPO is set.
    QString sql = kWork + S(" AND DTASCADRATA >= :DAL AND DTASCADRATA <= :AL");
    const QString kind = RGTipo->Values.value(RGTipo->ItemIndex());
    if (!kind.isEmpty())
        sql += S(" AND TIPO = :TIPO");
    // a lending body that is none does not restrict the list
    const QString lender = EdtEnte->GetText().trimmed();
    const bool byLender = !lender.isEmpty() && m_dm->MUEntiMutuanti->locate(S("IDENTEMUTUANTE"), lender.toLongLong());
    if (byLender)
        sql += S(" AND IDENTEMUTUANTE = :ENTE");
    TCVOraQuery* q = m_dm->CFMovimenti;
    q->close();
    q->setSql(sql + S(" ORDER BY POSIZIONE, DTASCADRATA, NUMRATA"));
    q->paramByName(S("CODSES")).setValue(GetSessionCode().toLongLong());
    q->paramByName(S("DAL")).setValue(EdtDal->Date().toString(Qt::ISODate));
    q->paramByName(S("AL")).setValue(EdtAl->Date().toString(Qt::ISODate));
    if (!kind.isEmpty())
        q->paramByName(S("TIPO")).setValue(kind);
    if (byLender)
        q->paramByName(S("ENTE")).setValue(lender.toLongLong());
    q->open();
    showQuotas();
    return true;
}

// The labels are cleared first, so an early return leaves an empty box and not the data of the
// previous quota. locate puts CFMovimenti on the quota shown; its own columns are read from there,
// the descriptions from CFDettQuota.
void TFormGenMandRatScad::MostraDettagli()
{
    for (QLabel* l : Det)
        l->clear();
    const QTreeWidgetItem* item = DBTreeMand->currentItem();
    TCVOraQuery* q = m_dm->CFMovimenti;
    BtnCodGest->setEnabled(item && !m_checked);
    if (!item || !q->active() || !q->locate(S("IDDISPONIB"), item->data(0, Qt::UserRole).toLongLong()))
        return;
    TCVOraQuery* d = m_dm->CFDettQuota;
    d->close();
    d->paramByName(S("IDDISPONIB")).setValue(item->data(0, Qt::UserRole).toLongLong());
    d->paramByName(S("CODSES")).setValue(GetSessionCode().toLongLong());
    d->open();
    const auto shown = [d](const char* f) { return table::ShownText(d->findField(S(f))); };
    // Without a description the code stands alone, with no trailing gap.
    const auto pair = [](const QString& a, const QString& b, const QString& gap) { return b.isEmpty() ? a : a + gap + b; };
    Det[DetCap]->setText(Text(q, "CAP") + S("/") + Text(q, "ART"));
    Det[DetEser]->setText(shown("ESERCAP"));
    Det[DetCdr]->setText(pair(shown("NUMCDR"), shown("DESCDR"), S(" ")));
    Det[DetResp]->setText(pair(shown("CODRESP"), shown("DESRESP"), S(" ")));
    Det[DetUeb]->setText(shown("UEB"));
    Det[DetVoce]->setText(shown("CODVOCE"));
    // Number and year are written together, as 57/2024 for number 57 of 2024. Without the test, a
    // quota with no commitment would show a lone slash; the order below is treated likewise.
    if (!Text(q, "NUMIMP").isEmpty())
        Det[DetImp]->setText(Text(q, "NUMIMP") + S("/") + Text(q, "ESERIMP"));
    if (!Text(q, "NUMMAND").isEmpty())
        Det[DetMand]->setText(Text(q, "NUMMAND") + S("/") + Text(q, "ESERMAND"));
    Det[DetCred]->setText(pair(Text(q, "IDCREDDEB"), Text(q, "DESCREDDEB"), S("  ")));
    Det[DetEnte]->setText(pair(Text(q, "IDENTEMUTUANTE"), shown("DESENTEMUTUANTE"), S("  ")));
    Det[DetCodGest]->setText(pair(Text(q, "CODGEST"), shown("DESGEST"), S("  ")));
    Det[DetCdc]->setText(pair(Text(q, "CODCDC"), shown("DESCDC"), S("  ")));
    Det[DetDest]->setText(DestinationText(d));
    // Closed last, because DestinationText still reads from it.
    d->close();
}

// Changes the management code of the current quota in its work row. It tests m_checked itself,
// since setButtons does not handle its button, and a quota already checked must not change.
bool TFormGenMandRatScad::CodiceGestionale()
{
    const QTreeWidgetItem* item = DBTreeMand->currentItem();
    TCVOraQuery* q = m_dm->CFMovimenti;
    if (!item || m_checked || !q->active() || !q->locate(S("IDDISPONIB"), item->data(0, Qt::UserRole).toLongLong()))
        return false;
    const QString commitment = Text(q, "IDIMP");
    QString code = Text(q, "CODGEST"), description;
    // The dialog gets IMP for a quota without a commitment and MAN for one that has it. A result
    // other than 1 leaves the row untouched.
    if (movements::TFormDlgCodGest::ShowForm(Text(q, "IDCAPITOLO"), commitment, S("S"), commitment.isEmpty() ? S("IMP") : S("MAN"), code,
                                             description) != 1)
        return false;
    QStringList args{Text(q, "IDDISPONIB"), code, GetSessionCode()};
    if (!CallStoredFunction(LoansProc(), kPackage, S("fnMUDisponibMandCodGestUpd"), args))
        return false;
    // The query is read again so that the new code is seen. The tree needs no refill, because its
    // lines do not contain the code.
    table::RefreshKeepingPosition(q);
    MostraDettagli();
    return true;
}

void TFormGenMandRatScad::showQuotas()
{
    DBTreeMand->clear();
    TCVOraQuery* q = m_dm->CFMovimenti;
    if (!q->active())
        return;
    // Each line carries two values the other methods rely on: the work row's id in UserRole and
    // the amount in cents in UserRole + 1. An amount of 12345 is thus 123.45 on screen but is kept
    // as the whole number, so the tests for more than zero need no parsing.
    for (q->first(); !q->eof(); q->next()) {
        // Whatever is not C is shown as interest, in text and in colour.
        const bool capital = Text(q, "TIPO") == QLatin1String("C");
        auto* item = new QTreeWidgetItem(DBTreeMand);
        item->setText(0, tr("Posizione ") + Text(q, "POSIZIONE") + tr(" - Rata ") + Text(q, "NUMRATA") + tr(" di ") +
                             FormatAmount(Amount::fromCents(q->fieldByName(S("IMPMAND"))->value().toLongLong())) + tr(" per ") +
                             (capital ? tr("Quota Capitale") : tr("Quota Interesse")) + tr(" con scadenza il ") + Text(q, "DTASCADRATA") +
                             tr(" - Mutuo ") + Text(q, "DESTIPOOPERA"));
        item->setForeground(0, capital ? QColor(0, 0, 0x80) : QColor(0x09, 0x76, 0x82));
        item->setBackground(0, QColor(0xC0, 0xC0, 0xC0));
        item->setData(0, Qt::UserRole, Text(q, "IDDISPONIB"));
        item->setData(0, Qt::UserRole + 1, q->fieldByName(S("IMPMAND"))->value().toLongLong());
    }
}

// Returns the ids in the order of the tree, not in that of the clicks. The amount is tested again,
// so a quota with nothing to pay is left out even if it is selected.
QStringList TFormGenMandRatScad::Chosen() const
{
    QStringList ids;
    for (int i = 0; i < DBTreeMand->topLevelItemCount(); ++i)
        if (const QTreeWidgetItem* item = DBTreeMand->topLevelItem(i); item->isSelected() && item->data(0, Qt::UserRole + 1).toLongLong() > 0)
            ids << item->data(0, Qt::UserRole).toString();
    return ids;
}

// Adds to the selection without clearing it. Ids that are not in the list are ignored, and a quota
// of zero is deselected again by the handler of the tree.
void TFormGenMandRatScad::Choose(const QStringList& ids)
{
    for (int i = 0; i < DBTreeMand->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = DBTreeMand->topLevelItem(i);
        if (ids.contains(item->data(0, Qt::UserRole).toString()))
            item->setSelected(true);
    }
}

// The interval may be a single day, but its end cannot precede its start. When the call fails or
// the list is empty the wizard stays on the criteria, with nothing put on the stack.
bool TFormGenMandRatScad::Avanti()
{
    if (!BtnAvanti->isEnabled())
        return false;
    if (EdtDal->Date().isNull() || EdtAl->Date().isNull() || EdtAl->Date() < EdtDal->Date()) {
        ShowMsgDlg(m_caption, tr("Intervallo di tempo errato"), IconWarning, BtnOk);
        return false;
    }
    if (!fill())
        return false;
    if (m_dm->CFMovimenti->isEmpty()) {
        ShowMsgDlg(m_caption, tr("Non ci sono rate in scadenza a disposizione per l'esercizio di competenza"), IconWarning, BtnOk);
        return false;
    }
    m_checked = false;
    // The page being left is pushed before goTo changes it, otherwise Indietro would come back to
    // the page it is on.
    m_stack.push_back(Page());
    goTo(1);
    retranslateUi();
    return true;
}

// The outcome is not looked at: going back and closing carry on either way.
void TFormGenMandRatScad::dropRows()
{
    QStringList args{GetSessionCode()};
    CallStoredFunction(LoansProc(), kPackage, S("fnMUDisponibMandDel"), args);
}

// The query over the view is closed before the view is dropped. The name is copied into the
// arguments and then cleared, so a second call does nothing, even if the drop itself failed.
void TFormGenMandRatScad::dropView()
{
    if (m_view.isEmpty())
        return;
    m_dm->CFMovGenerati->close();
    QStringList args{m_view};
    m_view.clear();
    CallStoredFunction(LoansProc(), S("pkUtilityCont"), S("fnDropVw"), args);
}

// Undoes one step. After a generation the stack holds 0 and 1: the first call takes 1 and builds
// the quotas anew, the second takes 0 and empties the list. The work rows are dropped before that
// choice, since fill has them made again.
void TFormGenMandRatScad::Indietro()
{
    if (!BtnIndietro->isEnabled() || m_stack.empty())
        return;
    const int back = m_stack.back();
    m_stack.pop_back();
    dropRows();
    m_checked = false;
    // If the button was down this fires toggled, and SelezionaTutti then clears the selection too.
    BtnSelTutti->setChecked(false);
    m_dm->CFMovConDisp->close();
    m_dm->CFMovSenzaDisp->close();
    if (back == 1) {
        fill(); // the quotas offered now: those just ordered are gone
    } else {
        m_dm->CFMovimenti->close();
        DBTreeMand->clear();
    }
    DBTreeMand->clearSelection();
    goTo(back);
}

// When called from code it brings the button into line first. That fires toggled and re-enters
// with the same value; the inner call finds the button already right, and both passes select the
// same quotas.
void TFormGenMandRatScad::SelezionaTutti(bool on)
{
    if (BtnSelTutti->isChecked() != on)
        BtnSelTutti->setChecked(on);
    for (int i = 0; i < DBTreeMand->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = DBTreeMand->topLevelItem(i);
        item->setSelected(on && item->data(0, Qt::UserRole + 1).toLongLong() > 0);
    }
}

// Checks the chosen quotas against the availability in three steps on the session's rows: reset
// the marks, mark the chosen ones, have the database judge them. A failing call ends the method at
// once and leaves m_checked as it was.
bool TFormGenMandRatScad::ControlloDisponibilita()
{
    if (!BtnControllo->isEnabled())
        return false;
    const QStringList chosen = Chosen();
    if (chosen.isEmpty()) {
        ShowMsgDlg(m_caption, tr("Bisogna selezionare i movimenti dai quali generare i mandati."), IconWarning, BtnOk);
        return false;
    }
    // The reset comes before the marking, so that a quota chosen for an earlier check and since
    // given up does not turn up in the grids, which read the rows with FLSELEZIONE = 'S'.
    QStringList args{S("N"), GetSessionCode()};
    if (!CallStoredFunction(LoansProc(), kPackage, S("fnMUDisponibMandDesel"), args))
        return false;
    for (const QString& id : chosen) {
        args = {id, GetSessionCode()};
        if (!CallStoredFunction(LoansProc(), kPackage, S("fnMUDisponibMandSel"), args))
            return false;
    }
    args = {GetSessionCode(), S("?")};
    if (!CallStoredFunction(LoansProc(), kPackage, S("fnMUControlloDisponib"), args))
        return false;
    // Closed and opened again, because the rows have just been changed by the check and an open
    // query would still show the old ones.
    for (TCVOraQuery* q : {m_dm->CFMovConDisp, m_dm->CFMovSenzaDisp}) {
        q->close();
        q->paramByName(S("CODSES")).setValue(GetSessionCode().toLongLong());
        q->open();
    }
    DBGMandCDisp->SetDataSource(m_dm->DSMovConDisp);
    DBGMandCDisp->SetColumns({S("NUMIMP"), S("CAP"), S("ART"), S("IMPDISPONIB"), S("IMPMAND")});
    DBGMandSDisp->SetDataSource(m_dm->DSMovSenzaDisp);
    DBGMandSDisp->SetColumns({S("NUMIMP"), S("CAP"), S("ART"), S("DESRISDISPONIB"), S("IMPMAND"), S("MOTIVO")});
    // One list of titles serves both grids, though IMPDISPONIB is shown in the first and
    // DESRISDISPONIB and MOTIVO in the second.
    for (controls::TCVwwDBGrid* g : {DBGMandCDisp, DBGMandSDisp})
        g->SetColumnTitles({{"NUMIMP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Impegno n.")}, {"CAP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cap.")},
                            {"ART", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Art.")},
                            {"IMPDISPONIB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Disponibilità")},
                            {"DESRISDISPONIB", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Indisponib.")},
                            {"IMPMAND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")},
                            {"MOTIVO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Motivo")}});
    // One uncovered quota is enough to refuse: with three chosen and two covered, the third
    // appears on the right and the generation stays disabled. The first condition keeps two empty
    // lists from counting as a success.
    m_checked = !m_dm->CFMovConDisp->isEmpty() && m_dm->CFMovSenzaDisp->isEmpty();
    setButtons();
    return m_checked;
}

// Just unlocks the list for a new choice. The marks in the database and the rows in the grids stay
// until the next check replaces them.
void TFormGenMandRatScad::AnnullaControllo()
{
    if (!BtnAnnullaControllo->isEnabled())
        return;
    m_checked = false;
    setButtons();
}

// Asks for the data of the orders, generates them and moves to the last page. The return value
// tells whether the generation call succeeded, not whether orders were listed.
bool TFormGenMandRatScad::GeneraMandati()
{
    if (!BtnGenera->isEnabled() || !ConfirmationOf())
        return false;
    QString subject, second, stamp, destination;
    // The callback fills the four strings and returns 1 to go on. Of the four, the subject and the
    // stamp are passed to the generation.
    if (ConfirmationOf()(subject, second, stamp, destination, S("S")) != 1)
        return false;
    QStringList args{subject, stamp, GetSessionCode(), S("?"), S("?")};
    const bool generated = CallStoredFunction(LoansProc(), kPackage, S("fnMUGeneraMand"), args);
    // A view left by an earlier generation, after going back and generating again, is dropped
    // before its name is overwritten; otherwise nothing would remember it.
    dropView();
    // a failed generation has no orders to list: no view is asked
    if (generated) {
        // The fourth argument of the generation, filled in by the call, tells which orders the
        // view is to cover. The name of the view comes back in the third place of this call.
        QStringList view{args.value(3), GetSessionCode(), S("?")};
        if (CallStoredFunction(LoansProc(), kPackage, S("fnVwMUMandGenerati"), view) && !view.value(2).trimmed().isEmpty()) {
            m_view = view.value(2).trimmed();
            TCVOraQuery* q = m_dm->CFMovGenerati;
            q->close();
            // A table name cannot be a query parameter, so it is joined into the text and must
            // first pass as a plain identifier. If it does not, the query stays closed and
            // showOrders reports that there is nothing to list.
            if (IsSqlIdentifier(m_view)) {
                q->setSql(S("SELECT * FROM ") + m_view + S(" ORDER BY NUMMAND"));
                q->setLanguageFields({S("OGGETTO"), S("DESCDR"), S("DESRESP"), S("DESANAGRCAP"), S("DESGEST")});
                q->open();
            }
        }
    }
    // The last page is reached after a failure too; showOrders then gives the warning there, and
    // Indietro leads back to the quotas.
    m_stack.push_back(Page());
    goTo(2);
    showOrders();
    return generated;
}

void TFormGenMandRatScad::showOrders()
{
    DBTreeGen->clear();
    TCVOraQuery* q = m_dm->CFMovGenerati;
    if (m_view.isEmpty() || !q->active() || q->isEmpty()) {
        ShowMsgDlg(m_caption, tr("Non sono stati generati mandati per i movimenti scelti."), IconWarning, BtnOk);
        return;
    }
    for (q->first(); !q->eof(); q->next()) {
        auto* item = new QTreeWidgetItem(DBTreeGen);
        item->setText(0, tr("N° ") + Text(q, "NUMMAND") + tr(" del ") + Text(q, "DTAMAND") + tr(" - Oggetto : ") + Text(q, "OGGETTO"));
        item->setData(0, Qt::UserRole, Text(q, "IDMAND"));
    }
    // Set after the loop because it triggers MostraMandato, whose locate moves the same query and
    // would upset the walk through its rows.
    DBTreeGen->setCurrentItem(DBTreeGen->topLevelItem(0));
}

// Reads the order from its row in the view and the chapter through a second query, by the chapter
// id of that row. Both boxes are cleared first, so an order that is not found leaves them blank.
void TFormGenMandRatScad::MostraMandato()
{
    for (QLabel* l : Ord)
        l->clear();
    for (QLabel* l : CapGen)
        l->clear();
    TCVOraQuery* q = m_dm->CFMovGenerati;
    QTreeWidgetItem* item = DBTreeGen->currentItem();
    if (!item || !q->active() || !q->locate(S("IDMAND"), item->data(0, Qt::UserRole).toString()))
        return;
    // The counterpart of pair in MostraDettagli: here it is a missing code that leaves the
    // description alone. With a code but no description the gap remains at the end.
    const auto joined = [](const QString& code, const QString& description, const QString& gap) {
        return code.isEmpty() ? description : code + gap + description;
    };
    const TField* amount = q->findField(S("IMPINI"));
    // An amount that is null shows as blank, so that it cannot be taken for zero.
    Ord[OrdImporto]->setText(amount && !amount->isNull() ? FormatAmount(amount->asAmount()) : QString());
    Ord[OrdOggetto]->setText(table::ShownText(q->findField(S("OGGETTO"))));
    Ord[OrdCdr]->setText(joined(Text(q, "NUMCDR"), table::ShownText(q->findField(S("DESCDR"))), S(" ")));
    Ord[OrdResp]->setText(joined(Text(q, "CODRESP"), table::ShownText(q->findField(S("DESRESP"))), S(" ")));
    Ord[OrdCapitolo]->setText(Text(q, "CAP") + S("/") + Text(q, "ART") + S(" - ") + table::ShownText(q->findField(S("DESANAGRCAP"))));
    Ord[OrdCred]->setText(joined(Text(q, "IDCREDDEB"), Text(q, "DESCRED"), S("  ")));
    Ord[OrdCodGest]->setText(joined(Text(q, "CODGEST"), table::ShownText(q->findField(S("DESGEST"))), S("  ")));
    TCVOraQuery* c = m_dm->CFCapitoloGen;
    c->close();
    c->paramByName(S("IDCAPITOLO")).setValue(q->fieldByName(S("IDCAPITOLO"))->value());
    c->open();
    // Without a chapter the data of the order stay on screen and the second box remains empty.
    if (c->isEmpty())
        return;
    CapGen[CapEser]->setText(Text(c, "ESER"));
    CapGen[CapCdr]->setText(joined(Text(c, "NUMCDR"), table::ShownText(c->findField(S("DESCDR"))), S(" ")));
    CapGen[CapResp]->setText(joined(Text(c, "CODRESP"), table::ShownText(c->findField(S("DESRESP"))), S(" ")));
    CapGen[CapUeb]->setText(Text(c, "UEB"));
    CapGen[CapVoce]->setText(Text(c, "CODVOCE"));
}

// accept and reject both end here, as does the destructor, so the cleanup sits in this one place.
// The flag is set before the work starts, and the queries are closed before the rows and the view
// they read are removed.
void TFormGenMandRatScad::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        // the work rows and the view of the orders go with the wizard
        for (TCVOraQuery* q : {m_dm->CFMovimenti, m_dm->CFMovConDisp, m_dm->CFMovSenzaDisp, m_dm->MUEntiMutuanti})
            q->close();
        dropView();
        dropRows();
    }
    QDialog::done(result);
}

// The second and third arguments are not used. The data module comes before the form, so that it
// is destroyed later and the cleanup in the form's destructor still finds its queries.
void TFormGenMandRatScad::ShowForm(const QString& caption, const QString&, const QString&)
{
    TDMGenMandRatScad dm(DMMain ? DMMain->Connection : nullptr);
    TFormGenMandRatScad form(&dm, caption);
    form.Open();
    form.exec();
}

} // namespace corvan::loans
