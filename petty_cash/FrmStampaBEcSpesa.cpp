/*
 * Guides the user through making a periodic statement of petty-cash vouchers, or reprinting and
 * cancelling earlier ones, for the spending or the revenue side. The dialog has three pages, and
 * setPage() prepares the one it shows. Avanti() takes a server lock before the generation page,
 * Genera() marks the chosen vouchers and has the statement made, and release() gives the lock back
 * on whichever way out is taken. m_locked, m_generated and m_statement carry this state, and
 * updateButtons() derives the enabled buttons from it. Report() builds the document for the
 * preview and the printer from a range of statement numbers. The second dialog cancels a statement
 * that still has unsettled lines.
 */
#include "petty_cash/FrmStampaBEcSpesa.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FrmLookUp.h"
#include "petty_cash/PettyCashForms.h"
#include "petty_cash/data/DMEconomato.h"
#include "print/DataSetPipeline.h"
#include "platform/report/ReportEngine.h"
#include "print/FormTemplates.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"
#include "values/Formats.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace corvan::petty_cash {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }
// Shared by all the cancellation dialogs of the process. While it is set, ShowForm() calls it in
// place of running the dialog modally.
TFormDlgAnnullaRendiconto::Driver g_cancelDriver;

// Just the trimmed text: that it holds digits is the work of the validator set in the constructor,
// and it may be empty.
QString Digits(controls::TCVEdit* e) { return e->GetText().trimmed(); }

// An ISO date of a row as the forms show it.
QString Shown(const QString& iso)
{
    // The first ten characters drop a time part, so 2024-03-05T00:00:00 is shown as 05/03/2024.
    // Text that isn't a date, an empty one included, comes back unchanged.
    const QDate d = QDate::fromString(iso.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : iso;
}

// The cover's date: the statement's order date, else the first and last of its vouchers.
QString CoverPeriod(TDataSet& row)
{
    const QString format = QStringLiteral("dd/MM/yyyy");
    const QDate settled = row.fieldByName(L("DTAREND"))->asDate();
    if (settled.isValid())
        return settled.toString(format);
    // Vouchers of 05/03/2024 and 20/03/2024 give "05/03/2024 - 20/03/2024", vouchers of a single
    // day give that day once, and no valid first date gives an empty cover date.
    const QDate from = row.fieldByName(L("DTADA"))->asDate(), to = row.fieldByName(L("DTAA"))->asDate();
    if (!from.isValid() || from == to)
        return from.isValid() ? from.toString(format) : QString();
    return from.toString(format) + L(" - ") + to.toString(format);
}

} // namespace

TFormStampaBEcSpesa::TFormStampaBEcSpesa(bool revenue, QWidget* parent) : QDialog(parent), m_revenue(revenue)
{
    setObjectName(revenue ? L("FormStampaBEcEntrata") : L("FormStampaBEcSpesa"));
    // The flags leave a title bar without a close button, so the dialog is left through its own
    // buttons or the Esc key, which goes through reject().
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* root = new QVBoxLayout(this);
    m_title = new QLabel(this);
    QFont f = m_title->font();
    f.setBold(true);
    m_title->setFont(f);
    root->addWidget(m_title);
    // The pages are added in the order choice, reprint, generation. CurrentPage() returns the
    // index in this stack and is compared with Scelta, Ristampa and Generazione, so a page
    // inserted between them would shift the meaning of those values.
    m_pages = new QStackedWidget(this);
    root->addWidget(m_pages, 1);
    // Up to n digits and no sign. With the 9 used here the largest number typed is 999999999,
    // which fits easily in the 64-bit values the queries receive.
    const auto digits = [](controls::TCVEdit* e, int n) {
        e->setMaxLength(n);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,%1}").arg(n)), e));
    };

    // the choice
    auto* choice = new QWidget(m_pages);
    auto* cr = new QHBoxLayout(choice);
    Image = WizardPicture(choice, "Image", revenue ? L("AutoComposLittle.bmp") : L("AutoCompos80.bmp"));
    cr->addWidget(Image, 0, Qt::AlignTop);
    auto* cg = new QGridLayout;
    cr->addLayout(cg, 1);
    RGScelta = new controls::TCVRadioGroup(choice);
    RGScelta->setObjectName(L("RGScelta"));
    // The two texts stay empty until retranslateUi() writes them, as they depend on the side and
    // the language.
    RGScelta->SetItems({ QString(), QString() });
    // The values don't follow the position: the first button, the generation, is "2" and the
    // second, the reprint, is "1". Avanti() and the handler below test these values, not the
    // index.
    RGScelta->Values = { L("2"), L("1") };
    RGScelta->SetValue(L("2"));
    cg->addWidget(RGScelta, 0, 0, 1, 3);
    auto* yl = TrCaption(new QLabel(choice), QT_TR_NOOP("Esercizio"), tr);
    CBAnno = new QComboBox(choice);
    CBAnno->setObjectName(L("CBAnno"));
    yl->setBuddy(CBAnno);
    cg->addWidget(yl, 1, 0);
    cg->addWidget(CBAnno, 1, 1);
    auto* bl = TrCaption(new QLabel(choice), QT_TR_NOOP("Cassa"), tr);
    EdtCodCassa = new controls::TCVEdit(choice);
    EdtCodCassa->setObjectName(L("EdtCodCassa"));
    digits(EdtCodCassa, 9);
    EdtCodCassa->SetMandatory(true);
    bl->setBuddy(EdtCodCassa);
    DBLkpDesCassa = new QComboBox(choice);
    DBLkpDesCassa->setObjectName(L("DBLkpDesCassa"));
    cg->addWidget(bl, 2, 0);
    cg->addWidget(EdtCodCassa, 2, 1);
    cg->addWidget(DBLkpDesCassa, 2, 2);
    FrmFramLang1 = new forms::TFrmFramLang(choice);
    FrmFramLang1->setObjectName(L("FrmFramLang1"));
    cg->addWidget(FrmFramLang1, 3, 0, 1, 3, Qt::AlignLeft);
    cg->setRowStretch(4, 1);
    // A reprint isn't tied to a box, so choosing it empties and disables the box, and returning to
    // the generation enables it again still empty.
    connect(RGScelta, &controls::TCVRadioGroup::OnChange, this, [this] {
        const bool generation = RGScelta->GetValue() == QLatin1String("2");
        if (!generation)
            EdtCodCassa->SetText(QString());
        EdtCodCassa->setEnabled(generation);
        DBLkpDesCassa->setEnabled(generation);
    });
    connect(EdtCodCassa, &controls::TCVEdit::textChanged, this, [this] {
        // The edit leads and the combo follows. An unknown or partly typed code makes findData()
        // return -1, which leaves the combo with no choice instead of a wrong one.
        const QSignalBlocker quiet(DBLkpDesCassa);
        DBLkpDesCassa->setCurrentIndex(DBLkpDesCassa->findData(Digits(EdtCodCassa)));
    });
    // activated is emitted by a choice of the user and not by setCurrentIndex(), so the edit and
    // the combo don't set each other in a circle.
    connect(DBLkpDesCassa, &QComboBox::activated, this, [this] { EdtCodCassa->SetText(DBLkpDesCassa->currentData().toString()); });
    m_pages->addWidget(choice);

    // the reprint
    auto* reprint = new QWidget(m_pages);
    auto* rg = new QGridLayout(reprint);
    auto* ryl = TrCaption(new QLabel(reprint), QT_TR_NOOP("Esercizio"), tr);
    EdtAnnoRend = new QComboBox(reprint);
    EdtAnnoRend->setObjectName(L("EdtAnnoRend"));
    ryl->setBuddy(EdtAnnoRend);
    rg->addWidget(ryl, 0, 0);
    rg->addWidget(EdtAnnoRend, 0, 1);
    // the year's statements: each end of the range one of them, its act beside it
    m_reprintStatements = std::make_unique<TCVOraQuery>(PettyCashSession(),
        L("SELECT t.NUMREND, t.ESER, MAX(d.DESATTO) AS ATTO, t.NUMREND AS ID FROM %1 t JOIN %2 d ON d.%3 = t.%3 "
          "WHERE t.ESER = :ESER AND t.NUMREND IS NOT NULL GROUP BY t.NUMREND, t.ESER ORDER BY t.NUMREND")
            .arg(head(), m_revenue ? L("VWFRMECDETTBECENTRATA") : L("VWFRMECDETTBECSPESA"), key()));
    m_reprintStatements->setObjectName(L("QRendiconti"));
    // ID repeats NUMREND under a second name to serve as the key. SetReprintYear() hides that
    // column, while NUMREND stays visible in the look-up.
    m_reprintStatements->setKeyFields(L("ID"));
    m_reprintStatements->setMultiLanguageFields({ L("ATTO") });
    m_reprintStatements->setColumnType(L("NUMREND"), FieldType::Integer);
    // One source serves both ends of the range, so opening the query for another year changes what
    // each of the two edits is validated against.
    DSRendiconti = new TDataSource(m_reprintStatements.get(), this);
    for (auto [e, act, link, name, actName, linkName, caption, row] :
        { std::tuple { &EdtRendInizio, &LblAttoInizio, &LblRendInizio, "EdtRendInizio", "LblAttoInizio", "LblRendInizio", QT_TR_NOOP("Da"), 1 },
            { &EdtRendFine, &LblAttoFine, &LblRendFine, "EdtRendFine", "LblAttoFine", "LblRendFine", QT_TR_NOOP("A"), 2 } }) {
        *e = new controls::TCVEdit(reprint);
        (*e)->setObjectName(L(name));
        digits(*e, 9);
        (*e)->SetMandatory(true);
        *act = new QLabel(reprint);
        (*act)->setObjectName(L(actName));
        (*act)->setWordWrap(true);
        (*e)->SetLookupSource(DSRendiconti);
        (*e)->SetLookupField(L("NUMREND"));
        (*e)->ShowField = L("ATTO");
        (*e)->SetShowLabel(*act);
        (*e)->EnabledValidation = true;
        (*e)->SetValidateOnChange(true);
        *link = LookUpLink(reprint, linkName, caption, tr);
        rg->addWidget(*link, row, 0);
        rg->addWidget(*e, row, 1);
        rg->addWidget(*act, row, 2);
        // Plain copies for the lambda to capture: e and act are structured bindings of the loop,
        // and the slot runs long after the loop has ended.
        controls::TCVEdit* edit = *e;
        QLabel* shown = *act;
        connect(*link, &QPushButton::clicked, this, [this, edit, shown] { ScegliRendiconto(edit, shown); });
    }
    rg->setColumnStretch(2, 1);
    auto* special = TrCaption(new QGroupBox(reprint), QT_TR_NOOP("Funzioni Speciali"), tr);
    auto* sl = new QHBoxLayout(special);
    BtnAnnullaRend = TrCaption(new QPushButton(special), QT_TR_NOOP("Annulla Rendiconto"), tr);
    BtnAnnullaRend->setObjectName(L("BtnAnnullaRend"));
    sl->addWidget(BtnAnnullaRend);
    rg->addWidget(special, 3, 0, 1, 3);
    rg->setRowStretch(4, 1);
    auto* rb = new QHBoxLayout;
    rg->addLayout(rb, 5, 0, 1, 3);
    connect(EdtAnnoRend, &QComboBox::activated, this, [this] { SetReprintYear(EdtAnnoRend->currentText()); });
    connect(BtnAnnullaRend, &QPushButton::clicked, this, [this] { AnnullaRendiconto(); });
    // Builds the same three buttons for two pages. The suffix keeps their object names apart,
    // BtnStampa on the reprint page and BtnStampaGen on the generation page, while both pairs call
    // the same Anteprima() and Stampa(). The third button is left to the caller to connect.
    const auto printButtons = [this](QWidget* page, QHBoxLayout* row, QPushButton** preview, QPushButton** print, QPushButton** leave, const char* suffix) {
        row->addStretch(1);
        for (auto [b, name, text] : { std::tuple { preview, "BtnAnteprima", QT_TR_NOOP("Anteprima") }, { print, "BtnStampa", QT_TR_NOOP("Stampa") },
                 { leave, "BtnAbbandona", QT_TR_NOOP("Abbandona") } }) {
            *b = TrCaption(new QPushButton(page), text, tr);
            (*b)->setObjectName(L(name) + L(suffix));
            row->addWidget(*b);
        }
        connect(*preview, &QPushButton::clicked, this, [this] { Anteprima(); });
        connect(*print, &QPushButton::clicked, this, [this] { Stampa(); });
    };
    printButtons(reprint, rb, &BtnAnteprima, &BtnStampa, &BtnAbbandona, "");
    connect(BtnAbbandona, &QPushButton::clicked, this, [this] { Abbandona(); });
    m_pages->addWidget(reprint);

    // the generation
    auto* generation = new QWidget(m_pages);
    auto* gv = new QVBoxLayout(generation);
    DBTreeBec = new QTreeWidget(generation);
    DBTreeBec->setObjectName(L("DBTreeBec"));
    DBTreeBec->setHeaderHidden(true);
    // In this mode a click toggles one item and leaves the rest as they are, so choices made by
    // hand, by period and by the button for all can be combined.
    DBTreeBec->setSelectionMode(QAbstractItemView::MultiSelection);
    gv->addWidget(DBTreeBec, 1);
    auto* period = TrCaption(new QGroupBox(generation), QT_TR_NOOP("Seleziona BEC Appartenenti al periodo"), tr);
    auto* pl = new QHBoxLayout(period);
    for (auto [e, name, caption] : { std::tuple { &EdtDaData, "EdtDaData", QT_TR_NOOP("Seleziona da") }, { &EdtAData, "EdtAData", QT_TR_NOOP("a") } }) {
        *e = new controls::TCVEdit(period);
        (*e)->setObjectName(L(name));
        (*e)->SetEditMask(L("99/99/9999"));
        auto* l = TrCaption(new QLabel(period), caption, tr);
        l->setBuddy(*e);
        pl->addWidget(l);
        pl->addWidget(*e);
    }
    BtnSeleziona = TrCaption(new QPushButton(period), QT_TR_NOOP("Seleziona"), tr);
    BtnSeleziona->setObjectName(L("BtnSeleziona"));
    BtnSeleziona->setCheckable(true);
    pl->addWidget(BtnSeleziona);
    gv->addWidget(period);
    auto* gb = new QHBoxLayout;
    BtnSelTutti = TrCaption(new QPushButton(generation), QT_TR_NOOP("Seleziona tutti"), tr);
    BtnSelTutti->setObjectName(L("BtnSelTutti"));
    BtnSelTutti->setCheckable(true);
    // Created without a caption, because its text names the side and is set in retranslateUi().
    BtnGenera = new QPushButton(generation);
    BtnGenera->setObjectName(L("BtnGeneraMandati"));
    gb->addWidget(BtnSelTutti);
    gb->addStretch(1);
    gb->addWidget(BtnGenera);
    gv->addLayout(gb);
    auto* gp = new QHBoxLayout;
    gv->addLayout(gp);
    printButtons(generation, gp, &BtnAnteprimaGen, &BtnStampaGen, &BtnAbbandonaGen, "Gen");
    connect(BtnSelTutti, &QPushButton::clicked, this, [this](bool down) { SelezionaTutti(down); });
    // The button has already changed state when clicked arrives. If the dates are refused nothing
    // was selected, so the button is put back to where it was, and its state keeps telling whether
    // a period is in force.
    connect(BtnSeleziona, &QPushButton::clicked, this, [this](bool down) {
        if (!SelezionaPeriodo(down)) {
            const QSignalBlocker quiet(BtnSeleziona);
            BtnSeleziona->setChecked(!down);
        }
    });
    connect(BtnGenera, &QPushButton::clicked, this, [this] { Genera(); });
    m_pages->addWidget(generation);

    auto* wizard = new QHBoxLayout;
    root->addLayout(wizard);
    wizard->addStretch(1);
    for (auto [b, name, caption] : { std::tuple { &BtnPrev, "BtnPrev", QT_TR_NOOP("< Indietro") }, { &BtnNext, "BtnNext", QT_TR_NOOP("Avanti >") },
             { &BtnAnnulla, "BtnAnnulla", QT_TR_NOOP("Annulla") }, { &BtnFine, "BtnFine", QT_TR_NOOP("Fine") } }) {
        *b = TrCaption(new QPushButton(this), caption, tr);
        (*b)->setObjectName(L(name));
        wizard->addWidget(*b);
    }
    connect(BtnPrev, &QPushButton::clicked, this, [this] { Indietro(); });
    connect(BtnNext, &QPushButton::clicked, this, [this] { Avanti(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { Annulla(); });
    // Closes without release(). That holds because updateButtons() enables this button on the
    // reprint page, which takes no lock, or after a generation, which has already given the lock
    // back.
    connect(BtnFine, &QPushButton::clicked, this, [this] { accept(); });
    // the user, and the wait frame while a print is made
    StatusBar = new controls::TCVStatusBar(this);
    StatusBar->setObjectName(L("StatusBar"));
    // The order counts: Open() writes the user's name into panel 0.
    StatusBar->AddPanel(L("Utente"), 240);
    StatusBar->AddPanel(L("Hint"));
    root->addWidget(StatusBar);
    resize(900, 560);
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

// Covers the exits that didn't release the lock themselves; when they did, release() finds
// m_locked false and does nothing.
TFormStampaBEcSpesa::~TFormStampaBEcSpesa() { release(); }

void TFormStampaBEcSpesa::ShowForm(const QString& caption, const QString& user)
{
    // Declared before the form so that it is destroyed after it. fillBoxes() reaches the data
    // module through TDMEconomato::instance() when Open() fills the list of boxes.
    TDMEconomato dm(PettyCashSession());
    TFormStampaBEcSpesa form(false);
    form.m_caption = caption;
    form.m_user = user;
    form.Open();
    RunForm(form);
}

void TFormStampaBEcSpesa::ShowFormEntrata(const QString& caption, const QString& user)
{
    TDMEconomato dm(PettyCashSession());
    TFormStampaBEcSpesa form(true);
    form.m_caption = caption;
    form.m_user = user;
    form.Open();
    RunForm(form);
}

QString TFormStampaBEcSpesa::package() const { return m_revenue ? L("pkEconomatoEntrate") : L("pkEconomatoSpese"); }
QString TFormStampaBEcSpesa::head() const { return m_revenue ? L("ECBECENTRATA") : L("ECBECSPESA"); }
QString TFormStampaBEcSpesa::key() const { return m_revenue ? L("IDBECENTRATA") : L("IDBECSPESA"); }
QString TFormStampaBEcSpesa::caption() const { return m_caption.isEmpty() ? windowTitle() : m_caption; }
int TFormStampaBEcSpesa::CurrentPage() const { return m_pages->currentIndex(); }
QString TFormStampaBEcSpesa::Year() const { return CBAnno->currentText().trimmed(); }

void TFormStampaBEcSpesa::Open()
{
    if (!m_caption.isEmpty())
        setWindowTitle(m_caption);
    // the years of the plan, the working year chosen
    const QString work = QString::number(CurrentWorkDate().year());
    QStringList years;
    for (const QStringList& r : QueryRows(PettyCashSession(), L("SELECT DISTINCT ESER FROM VWFRMESERPEG ORDER BY ESER DESC"), {}, 1))
        years << r.at(0);
    // the reprint opens on the year in course
    m_yearInCourse = YearInCourse();
    // A plan that ends in 2023 still offers the year in course and the working year. When both are
    // 2024 the second pass finds it already in the list, so it is added once.
    for (const QString& y : { m_yearInCourse, work })
        if (!years.contains(y))
            years.prepend(y);
    // Newest first, compared as numbers; the years added at the front above are put in their place
    // here.
    std::sort(
        years.begin(), years.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (QComboBox* c : { CBAnno, EdtAnnoRend }) {
        const QSignalBlocker quiet(c);
        c->clear();
        c->addItems(years);
    }
    // Just the generation's combo is set here. The one of the reprint gets its year from setPage()
    // when that page is opened.
    CBAnno->setCurrentIndex(CBAnno->findText(work));
    StatusBar->Panel(0)->setText(tr("UTENTE : ") + m_user);
    fillBoxes();
    forms::HideWaitFrame();
    setPage(Scelta);
}

void TFormStampaBEcSpesa::fillBoxes()
{
    const QSignalBlocker quiet(DBLkpDesCassa);
    DBLkpDesCassa->clear();
    TDMEconomato* dm = TDMEconomato::instance();
    TCVOraQuery* boxes = dm ? (m_revenue ? dm->VWFRMECCASSEE : dm->VWFRMECCASSES) : nullptr;
    // Without a data module the list of names stays empty, but a box code can still be typed in
    // the edit.
    if (!boxes)
        return;
    if (!boxes->active()) {
        dm->SetUser(dm->SessionUser());
        boxes->open();
    }
    QStringList seen;
    for (boxes->first(); !boxes->eof(); boxes->next()) {
        const QString id = table::Field(boxes, "IDCASSA");
        // A box that comes back on several rows is listed once, with the name of its first row.
        if (seen.contains(id))
            continue;
        seen << id;
        DBLkpDesCassa->addItem(table::ShownText(boxes->fieldByName(L("DESCASSA"))), id);
    }
    // Qt selects the first item added to an empty combo. Resetting it avoids showing a box while
    // the code beside it is still empty.
    DBLkpDesCassa->setCurrentIndex(-1);
}

void TFormStampaBEcSpesa::setPage(int page)
{
    m_pages->setCurrentIndex(page);
    // Coming back to the choice forgets the last statement, so the next visit to the generation
    // page lists open vouchers again.
    if (page == Scelta) {
        m_generated = false;
        m_statement.clear();
    } else if (page == Ristampa) {
        SetReprintYear(m_yearInCourse);
        // SetReprintYear() leaves the first edit empty when the year has no statements, and that
        // is what is tested here.
        if (EdtRendInizio->GetText().isEmpty())
            ShowMsgDlg(caption(), tr("Non ci sono rendiconti per l'esercizio scelto."), IconWarning, BtnOk);
    } else {
        fillTree();
        // An empty list before the generation means there is nothing to put in a statement. The
        // user is told, but the page still opens.
        if (!m_generated && DBTreeBec->topLevelItemCount() == 0)
            ShowMsgDlg(caption(), tr("Non ci sono buoni da inserire in un rendiconto."), IconWarning, BtnOk);
    }
    updateButtons();
}

void TFormStampaBEcSpesa::fillTree()
{
    DBTreeBec->clear();
    const QString box = Digits(EdtCodCassa);
    if (box.isEmpty())
        return;
    // before the generation the vouchers still outside a statement, after it those of the new one
    const QString where = m_generated ? L("NUMREND = :NUMREND") : L("NUMREND IS NULL AND FLESCLUSO = 'S'");
    // The values follow the order of the parameters in the SQL: year, box, and then the statement
    // number, whose condition stands at the end of the text.
    QVariantList values { Year().toLongLong(), box.toLongLong() };
    if (m_generated)
        values << m_statement.toLongLong();
    const QString view = m_revenue ? L("VWFRMECBECENTRATAREND") : L("VWFRMECBECSPESAREND");
    for (const QStringList& v : QueryRows(PettyCashSession(), L("SELECT %1, NUMERO, DTABEC, OGGETTO, DENOMINAZ, IMPORTO FROM %2 WHERE ESERBEC = :ESER AND IDCASSA = :IDCASSA "
                                          "AND IMPORTO > 0 AND ")
                                            .arg(key(), view) +
                                        where + L(" ORDER BY NUMERO"),
             values, 6)) {
        auto* item = new QTreeWidgetItem(DBTreeBec);
        item->setData(0, Qt::UserRole, v.at(0));
        // The date is kept in the form shown, dd/MM/yyyy, and SelezionaPeriodo() parses it back in
        // that same format. Change the two together.
        item->setData(0, Qt::UserRole + 1, Shown(v.at(2)));
        // The six values are passed in one call to arg(), which replaces the markers in a single
        // pass. A subject or name that contains "%4" is therefore printed as it stands. The amount
        // arrives in cents, 12550 for 125.50.
        item->setText(0, tr("N.%1  del %2  -  %3 - %4 %5  Importo %6")
                             .arg(v.at(1), Shown(v.at(2)), v.at(3), m_revenue ? tr("Debitore") : tr("Creditore"), v.at(4),
                                 FormatAmount(Amount::fromCents(v.at(5).toLongLong()))));
        // Both statements return eleven columns with the same meaning by position, since the loop
        // reads them by index: 2 is the assessment or the commitment, 6 the invoice, 8 the order.
        // Lines without an assessment or commitment are left out of the tree.
        const QString lines = m_revenue ? L("SELECT DESCAUSALE, IMPORTO, NUMACC, ESER, DTAACC, IMPINI, NUMFAT, DTAFAT, NUMREV, DTAREV, IMPREV "
                                            "FROM VWFRMECDETTBECENTRATA WHERE IDBECENTRATA = :ID AND IDACC IS NOT NULL ORDER BY NUMDETTBEC")
                                        : L("SELECT DESCAUSALE, IMPORTO, NUMIMP, ESER, DTAIMP, IMPINI, NUMFAT, DTAFAT, NUMMAND, DTAMAND, IMPMAND "
                                            "FROM VWFRMECDETTBECSPESA WHERE IDBECSPESA = :ID AND IDIMP IS NOT NULL ORDER BY NUMDETTBEC");
        for (const QStringList& d : QueryRows(PettyCashSession(), lines, { v.at(0).toLongLong() }, 11)) {
            QString text = tr("%1 di € %2  %3 %4 %5 del %6 di € %7")
                               .arg(d.at(0), FormatAmount(Amount::fromCents(d.at(1).toLongLong())), m_revenue ? tr("Acc.") : tr("Impegno"), d.at(2),
                                   d.at(3), Shown(d.at(4)), FormatAmount(Amount::fromCents(d.at(5).toLongLong())));
            if (!d.at(6).isEmpty())
                text += tr(" Fattura n.%1 del %2 ").arg(d.at(6), Shown(d.at(7)));
            // The order is mentioned just for a new statement, and only on the lines that have
            // one.
            const bool ordered = m_generated && !d.at(8).isEmpty();
            if (ordered)
                text += (m_revenue ? tr(" Reversale n.%1 del %2 di € %3 ") : tr(" Mandato n.%1 del %2 di € %3 "))
                            .arg(d.at(8), Shown(d.at(9)), FormatAmount(Amount::fromCents(d.at(10).toLongLong())));
            auto* child = new QTreeWidgetItem(item);
            child->setText(0, text);
            // a line settled by its order without an invoice stands out in dark blue
            if (ordered && d.at(6).isEmpty())
                child->setForeground(0, QBrush(OrderLineColour()));
            // A line carries the key of its voucher, not one of its own, which lets Genera() treat
            // a selected line as a choice of the whole voucher.
            child->setData(0, Qt::UserRole, v.at(0));
        }
    }
    DBTreeBec->expandAll();
    // The tree was rebuilt and has lost its selection, so the vouchers of the new statement are
    // all shown as chosen.
    if (m_generated)
        SelezionaTutti(true);
}

bool TFormStampaBEcSpesa::Avanti()
{
    if (CurrentPage() != Scelta)
        return false;
    const bool reprint = RGScelta->GetValue() == QLatin1String("1");
    // A box is needed to generate, because the open vouchers are listed for one box. The reprint
    // goes by year and statement number and does without it.
    if (!reprint && Digits(EdtCodCassa).isEmpty()) {
        ShowMsgDlg(caption(), tr("Cassa Mancante"), IconWarning, BtnOk);
        return false;
    }
    if (reprint) {
        setPage(Ristampa);
        return true;
    }
    QStringList args { Year(), GetSessionCode() };
    // Takes the lock for the year in the name of this session. If the server refuses, the user
    // stays on the choice and there is nothing to release.
    if (!CallStoredFunction(PettyCashProc(), package(), L("fnECPredRendRLkDph"), args))
        return false;
    // Set before the page is shown, so that any way out from here on finds the lock recorded and
    // gives it back.
    m_locked = true;
    setPage(Generazione);
    return true;
}

void TFormStampaBEcSpesa::release()
{
    if (!m_locked)
        return;
    // Cleared before the call, so the release is asked for once even when several exits follow one
    // another, such as Annulla() and then the destructor. The result of the call isn't looked at.
    m_locked = false;
    QStringList args { GetSessionCode() };
    CallStoredFunction(PettyCashProc(), package(), L("fnECPredRendRls"), args);
}

void TFormStampaBEcSpesa::Indietro()
{
    if (CurrentPage() == Scelta)
        return;
    // Released before the page changes, so the user is back on the choice without a lock and can
    // pick another year or box.
    release();
    setPage(Scelta);
}

void TFormStampaBEcSpesa::Annulla()
{
    release();
    // done(2) doesn't pass through reject(), which is why the lock is released explicitly above.
    done(2);
}

void TFormStampaBEcSpesa::reject()
{
    // The Esc key arrives here without touching any of the buttons, so the lock has to be released
    // on this path too.
    release();
    QDialog::reject();
}

void TFormStampaBEcSpesa::SelezionaTutti(bool down)
{
    for (int i = 0; i < DBTreeBec->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = DBTreeBec->topLevelItem(i);
        item->setSelected(down);
        // Selecting marks just the vouchers, which is enough for Genera(). Deselecting has to
        // reach the lines as well, since one line left selected would still bring its voucher into
        // the statement.
        if (!down)
            for (int c = 0; c < item->childCount(); ++c)
                item->child(c)->setSelected(false);
    }
}

bool TFormStampaBEcSpesa::SelezionaPeriodo(bool down)
{
    const QDate from = QDate::fromString(EdtDaData->GetText().trimmed(), L("dd/MM/yyyy"));
    const QDate to = QDate::fromString(EdtAData->GetText().trimmed(), L("dd/MM/yyyy"));
    // A period needs both dates, the second not before the first; a single day, with the two
    // equal, is accepted.
    if (!from.isValid() || !to.isValid() || to < from) {
        ShowMsgDlg(caption(), tr("Date Mancanti o Incoerenti"), IconWarning, BtnOk);
        return false;
    }
    for (int i = 0; i < DBTreeBec->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = DBTreeBec->topLevelItem(i);
        const QDate d = QDate::fromString(item->data(0, Qt::UserRole + 1).toString(), L("dd/MM/yyyy"));
        // Both ends are included: from 01/03/2024 to 31/03/2024 takes in a voucher of the 31st.
        // Vouchers outside the period keep their state, and so does one with an unreadable date,
        // as an invalid QDate sorts before the valid ones.
        if (d >= from && d <= to)
            item->setSelected(down);
    }
    // The dates stay fixed while the button is down, so that releasing it deselects the same
    // period it had selected.
    EdtDaData->setEnabled(!down);
    EdtAData->setEnabled(!down);
    return true;
}

bool TFormStampaBEcSpesa::Genera()
{
    // A second run is refused once the statement exists, since the tree then lists vouchers that
    // already belong to it.
    if (CurrentPage() != Generazione || m_generated)
        return false;
    const QList<QTreeWidgetItem*> chosen = DBTreeBec->selectedItems();
    if (chosen.isEmpty()) {
        ShowMsgDlg(caption(), tr("Devono essere selezionati i buoni da inserire nel rendiconto."), IconInfo, BtnOk);
        return false;
    }
    if (ShowMsgDlg(caption(), tr("Sicuri di voler continuare?"), IconWarning, BtnSi | BtnNo) != ResultYes)
        return false;
    QStringList marked;
    for (QTreeWidgetItem* item : chosen) {
        // a detail stands for its voucher, which is marked once
        const QString id = item->data(0, Qt::UserRole).toString();
        // A voucher selected together with two of its lines turns up three times with the same
        // key, and the server is called for it once.
        if (marked.contains(id))
            continue;
        QStringList args { id, GetSessionCode() };
        if (!CallStoredFunction(PettyCashProc(), package(), L("fnECPredRendBEcUpd"), args)) {
            // a statement of only some of the vouchers chosen is never made: the marks go with the lock
            release();
            setPage(Scelta);
            return false;
        }
        marked << id;
    }
    // The "?" holds the place of the output: after the call the number of the new statement is
    // read back from position 2.
    QStringList args { Year(), GetSessionCode(), L("?") };
    if (!CallStoredFunction(PettyCashProc(), package(), L("fnECPredRend"), args)) {
        updateButtons();
        return false;
    }
    m_statement = args.value(2);
    // Both the number and this flag must be set before fillTree(), which uses them to switch from
    // the open vouchers to those of the new statement.
    m_generated = true;
    release();
    fillTree();
    updateButtons();
    // the clerk is told the number the statement got
    ShowMsgDlg(caption(), tr("Rendiconto n° %1 generato.").arg(m_statement), IconInfo, BtnOk);
    return true;
}

void TFormStampaBEcSpesa::SetReprintYear(const QString& year)
{
    {
        // Kept in a block of its own, so the combo emits signals again for the rest of the method.
        // A year that isn't in the list leaves the combo without a choice.
        const QSignalBlocker quiet(EdtAnnoRend);
        EdtAnnoRend->setCurrentIndex(EdtAnnoRend->findText(year));
    }
    // Closed before its parameter changes, so that the rows, and with them the validation of both
    // edits, belong to the new year.
    m_reprintStatements->close();
    m_reprintStatements->paramByName(L("ESER")).setAsInteger(year.toLongLong());
    if (PettyCashSession()) {
        m_reprintStatements->open();
        // the look-up's headings in words, the key column out of sight
        LabelFields(m_reprintStatements.get(), { { "NUMREND", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Rendiconto") },
                                                   { "ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Esercizio") },
                                                   { "ATTO", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Atto") } });
        if (TField* id = m_reprintStatements->findField(L("ID")))
            id->setVisible(false);
    }
    const auto rows = QueryRows(PettyCashSession(), L("SELECT MIN(NUMREND), MAX(NUMREND) FROM %1 WHERE ESER = :ESER AND NUMREND IS NOT NULL").arg(head()), { year.toLongLong() }, 2);
    // MIN and MAX return one row even when the year has no statements, with nulls in it. The test
    // on the first value is therefore what tells an empty year, whose two edits are left blank.
    const bool any = !rows.empty() && !rows.front().at(0).isEmpty();
    EdtRendInizio->SetText(any ? rows.front().at(0) : QString());
    EdtRendFine->SetText(any ? rows.front().at(1) : QString());
    // Both ends are validated again even if their number is unchanged, because statement 1 of
    // another year has another act beside it.
    for (controls::TCVEdit* e : { EdtRendInizio, EdtRendFine })
        e->Validate();
}

bool TFormStampaBEcSpesa::ScegliRendiconto(controls::TCVEdit* edit, QLabel* act)
{
    // The query is closed when there was no session to open it on, and then there is nothing to
    // choose from.
    if (!m_reprintStatements->active())
        return false;
    table::TPar par;
    // The edit and its label are passed by object name together with the column each one stands
    // for. The two ends of the range therefore need distinct names, as the constructor gives them.
    par.AddParam(edit->objectName(), L("NUMREND"), edit->GetText(), L("OUT"));
    par.AddParam(act->objectName(), L("ATTO"), act->text(), L("OUT"));
    if (!table::ShowLookUp(this, par, DSRendiconti, caption(), m_user))
        return false;
    edit->Validate();
    return true;
}

bool TFormStampaBEcSpesa::ReprintRange(qint64& from, qint64& to) const
{
    bool a = false, b = false;
    // Both outputs are written even when the method returns false, so callers must look at the
    // result first. Empty text fails the conversion and is refused below.
    from = Digits(EdtRendInizio).toLongLong(&a);
    to = Digits(EdtRendFine).toLongLong(&b);
    const QString year = EdtAnnoRend->currentText().trimmed();
    // each end a statement of the year, as the edits are validated against the year's statements
    const auto isStatement = [&](qint64 n) {
        return !QueryRows(PettyCashSession(), L("SELECT 1 FROM %1 WHERE ESER = :ESER AND NUMREND = :N").arg(head()), { year.toLongLong(), n }, 1).empty();
    };
    // The two queries run only after both numbers and the year are present. The order of the ends
    // isn't tested: 8 to 3 passes if both exist, and Report() then finds no vouchers and says so.
    if (!a || !b || year.isEmpty() || !isStatement(from) || !isStatement(to)) {
        ShowMsgDlg(caption(), tr("Dati mancanti o errati"), IconWarning, BtnOk);
        return false;
    }
    return true;
}

QStringList TFormStampaBEcSpesa::StatementsInRange() const
{
    qint64 from = 0, to = 0;
    // An invalid range has already been reported to the user by ReprintRange(), so an empty list
    // here needs no message of its own.
    if (!ReprintRange(from, to))
        return {};
    QStringList out;
    // Numbers missing from the range are skipped: with statements 3, 5 and 6, a range from 3 to 6
    // returns three of them.
    for (const QStringList& r : QueryRows(PettyCashSession(), L("SELECT DISTINCT NUMREND FROM %1 WHERE ESER = :ESER AND NUMREND >= :DA AND NUMREND <= :A ORDER BY NUMREND").arg(head()),
             { EdtAnnoRend->currentText().trimmed().toLongLong(), from, to }, 1))
        out << r.at(0);
    return out;
}

bool TFormStampaBEcSpesa::AnnullaRendiconto()
{
    const QString year = EdtAnnoRend->currentText().trimmed();
    if (TFormDlgAnnullaRendiconto::ShowForm(year, m_revenue ? L("E") : L("S")) != 1)
        return false;
    // The cancellation changes which statements the year has, so the range and the look-up are
    // read again.
    SetReprintYear(year);
    return true;
}

void TFormStampaBEcSpesa::updateButtons()
{
    const int page = CurrentPage();
    BtnNext->setEnabled(page == Scelta);
    BtnPrev->setEnabled(page != Scelta);
    BtnFine->setEnabled(page == Ristampa || (page == Generazione && m_generated));
    // Once the statement is made there is nothing left to call off, and the dialog is closed with
    // BtnFine instead.
    BtnAnnulla->setEnabled(!m_generated);
    BtnGenera->setEnabled(page == Generazione && !m_generated);
    BtnAnteprimaGen->setEnabled(page == Generazione && m_generated);
    BtnStampaGen->setEnabled(page == Generazione && m_generated);
    // Disabled in every state: this page has no range to restore, and the button has no slot
    // connected to it.
    BtnAbbandonaGen->setEnabled(false);
}

void TFormStampaBEcSpesa::Abbandona() { SetReprintYear(EdtAnnoRend->currentText().trimmed()); }

QColor TFormStampaBEcSpesa::OrderLineColour()
{
    return QColor(0x00, 0x00, 0xC4);
}

// A language set on the form wins over the one chosen in the language frame. Both the template and
// its labels are taken through this method, so they agree.
QChar TFormStampaBEcSpesa::PrintLanguage() const { return m_language.isNull() ? print::PrintLanguageOf(FrmFramLang1) : m_language; }

QString TFormStampaBEcSpesa::templateName() const { return m_revenue ? L("RptRendEntrata.rtm") : L("RptRendiconti.rtm"); }

void TFormStampaBEcSpesa::dress(report::ReportDefinition& t) const
{
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(PrintLanguage());
    const QString heading = print::GetIntestazioneEnteLingue(options, false, &menu).value(0);
    for (const char* name : { "StemmaComune", "StemmaCopertina" })
        if (auto* c = t.component(L(name)))
            print::CaricaStemma(options, *c);
    for (const char* name : { "LabelComune", "LabelComuneCopertina" })
        if (auto* c = t.component(L(name)))
            c->text = heading;
    const bool german = PrintLanguage() == QLatin1Char('1');
    // each label only where the body has the option
    const auto set = [&](const char* name, const char* option, const QString& prefix) {
        const std::optional<QString> v = options.option(L(option));
        // A template without the label, or a body without the option, is passed over, and the
        // label keeps its own text.
        if (auto* c = t.component(L(name)); c && v)
            c->text = prefix + *v;
    };
    set("IndEnteC", "INDENTE", QString());
    set("CodFiscC", "CODFISCENTE", german ? L("Steuernr. ") : L("Cod.Fisc. "));
    set("PAEnteC", "PARTIVAENTE", german ? L("MwSt. Nr. ") : L("Partita I.V.A. "));
}

std::shared_ptr<report::Document> TFormStampaBEcSpesa::Report()
{
    qint64 from = 0, to = 0;
    QString year;
    if (CurrentPage() == Ristampa) {
        if (!ReprintRange(from, to))
            return {};
        year = EdtAnnoRend->currentText().trimmed();
    } else if (CurrentPage() == Generazione && m_generated) {
        // A new statement is printed as a range of one, so statement 12 is read as 12 to 12 by the
        // same queries as the reprint.
        from = to = m_statement.toLongLong();
        year = Year();
    } else {
        return {};
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    forms::ShowWaitFrame(StatusBar, forms::WaitPrinting);
    // Tied to the scope so that each of the returns below, with or without a document, takes away
    // the wait frame and gives the cursor back.
    struct Restore {
        ~Restore()
        {
            forms::HideWaitFrame();
            QApplication::restoreOverrideCursor();
        }
    } restore;
    // The locals have the names of the methods and hide them, hence the explicit this.
    const QString head = this->head(), key = this->key();
    const QString lines = m_revenue ? L("VWFRMECDETTBECENTRATA") : L("VWFRMECDETTBECSPESA");
    // The condition speaks of the alias t, so each query below has to give that alias to the table
    // or view that holds ESER and NUMREND.
    const QString range = L("t.ESER = :ESER AND t.NUMREND >= :DA AND t.NUMREND <= :A");
    const auto query = [&](std::unique_ptr<TCVOraQuery>& q, const QString& sql, const QStringList& languages,
                           const std::function<void(TCVOraQuery&)>& prepare = {}) {
        // Replaces the query of the previous print. The new one belongs to the form and so
        // outlives the pipelines that read it further down.
        q = std::make_unique<TCVOraQuery>(PettyCashSession(), sql);
        q->setMultiLanguageFields(languages);
        // SQLite gives untyped values: cents and ISO dates are said so
        for (const char* amount : { "IMPORTO", "IMPMAND", "IMPREV", "IMPINI" })
            q->setColumnType(L(amount), FieldType::Amount);
        for (const char* date :
            { "DTAREND", "DTADA", "DTAA", "DTABEC", "DTAIMP", "DTAACC", "DTAMAND", "DTAREV", "DTAFAT" })
            q->setColumnType(L(date), FieldType::Date);
        // The three parameters come from the range text, which is part of each of the four
        // queries; one without it would have nothing to bind here.
        q->paramByName(L("ESER")).setAsInteger(year.toLongLong());
        q->paramByName(L("DA")).setAsInteger(from);
        q->paramByName(L("A")).setAsInteger(to);
        // Run before the query is opened, so that a calculated field is already defined when the
        // first rows are read.
        if (prepare)
            prepare(*q);
        q->open();
    };
    // a statement is dated by its latest order; the cover reads that date, or the vouchers' dates
    // while no order settles it yet
    query(m_statements,
        L("SELECT t.NUMREND, t.ESER, MAX(d.%1) AS DTAREND, MIN(t.DTABEC) AS DTADA, MAX(t.DTABEC) AS DTAA, "
          "MAX(d.DESATTO) AS ATTO "
          "FROM %2 t JOIN %3 d ON d.%4 = t.%4 WHERE ")
                .arg(m_revenue ? L("DTAREV") : L("DTAMAND"), head, lines, key)
            + range + L(" GROUP BY t.NUMREND, t.ESER ORDER BY t.NUMREND"),
        {}, [](TCVOraQuery& q) {
            // The join to the lines repeats a voucher once per line, which MIN and MAX don't
            // notice but a SUM would. The longest text for PERIODO, two dates and " - ", takes 23
            // of the 40 characters.
            q.addCalcField(L("PERIODO"), FieldType::Text, 40);
            q.setOnCalcFields(
                [](TDataSet& row) { row.fieldByName(L("PERIODO"))->setAsString(CoverPeriod(row)); });
        });
    // mid(2) drops the leading EC of the table name: ECBECSPESA becomes BECSPESA, and the view
    // read is VWFRMECBECSPESA.
    query(m_vouchers, L("SELECT t.* FROM VWFRMEC%1 t WHERE %2 ORDER BY t.NUMREND, t.NUMERO").arg(head.mid(2), range),
        { L("OGGETTO"), L("NOTE"), L("DESCASSA") });
    // Sorted by the voucher's key and then by line number, so the lines of one voucher stand
    // together and in their own order.
    query(m_lines, L("SELECT d.* FROM %1 d JOIN %2 t ON t.%3 = d.%3 WHERE %4 ORDER BY d.%3, d.NUMDETTBEC").arg(lines, head, key, range),
        { L("OGGETTO"), L("DESCAUSALE"), L("DESCDC") });
    // The subquery with IN returns a chapter once even when many lines use it, where a join would
    // repeat it for each of them.
    query(m_chapters, L("SELECT c.* FROM %1 c WHERE c.IDCAPITOLO IN (SELECT d.IDCAPITOLO FROM %2 d JOIN %3 t ON t.%4 = d.%4 WHERE %5)")
                          .arg(m_revenue ? L("VWFRMCFACCCAP") : L("VWFRMCFIMPCAP"), lines, head, key, range),
        { L("DESANAGRCAP") });
    std::shared_ptr<report::ReportDefinition> t = print::LoadFormTemplate(this, templateName(), PrintLanguage(), false);
    if (!t)
        return {};
    dress(*t);
    // Taken away before the messages below, which would otherwise appear with the wait frame still
    // showing.
    forms::HideWaitFrame();
    // The vouchers decide whether there is anything to print. The test comes before the runner is
    // built, so an empty range gives a message and no document.
    if (m_vouchers->isEmpty()) {
        ShowMsgDlg(caption(), tr("Dati non trovati"), IconWarning, BtnOk);
        return {};
    }
    report::ReportRunner runner(t);
    // The pipelines are locals handed to the runner by address, so they have to stay alive until
    // run() has returned.
    report::DataSetPipeline statements(L("DBRendiconti"), m_statements.get()), vouchers(L("DBTestata"), m_vouchers.get()),
        details(L("DBDettaglio"), m_lines.get()), chapters(L("DBCapitoli"), m_chapters.get());
    for (report::DataPipeline* p : std::initializer_list<report::DataPipeline*> { &statements, &vouchers, &details, &chapters })
        runner.setPipeline(p);
    report::RunResult r = runner.run();
    if (!r) {
        ShowMsgDlg(caption(), r.error, IconError, BtnOk);
        return {};
    }
    return r.document;
}

bool TFormStampaBEcSpesa::send(bool printer)
{
    // The report is built before the range is reset, because SetReprintYear() overwrites the two
    // edits that Report() reads.
    const std::shared_ptr<report::Document> doc = Report();
    // the reprint's range is offered again after every print
    if (CurrentPage() == Ristampa && !EdtAnnoRend->currentText().isEmpty())
        SetReprintYear(EdtAnnoRend->currentText().trimmed());
    // Without a document nothing is sent and the result is false; Report() has already shown its
    // message where it has one.
    return doc && print::SendDocument(this, doc, printer);
}

bool TFormStampaBEcSpesa::Anteprima() { return send(false); }

bool TFormStampaBEcSpesa::Stampa() { return send(true); }

void TFormStampaBEcSpesa::retranslateUi()
{
    const QString side = m_revenue ? tr("Entrata") : tr("Spesa");
    RGScelta->ItemButton(0)->setText(m_revenue ? tr("Generazione del Rendiconto Entrata") : tr("Generazione del Rendiconto Spesa"));
    RGScelta->ItemButton(1)->setText(m_revenue ? tr("Ristampa Rendiconti Entrata") : tr("Ristampa Rendiconti Spesa"));
    BtnGenera->setText(m_revenue ? tr("Generazione Rendiconto Entrata") : tr("Generazione Rendiconto Spesa"));
    m_title->setText(m_revenue ? tr("ENTRATA") : tr("SPESA"));
    // A caption given by the caller is kept when the language changes; just the form's own title
    // is translated again.
    if (m_caption.isEmpty())
        setWindowTitle(tr("Rendiconto Periodico %1").arg(side));
}

void TFormStampaBEcSpesa::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// --- the cancellation ---------------------------------------------------------------------------

TFormDlgAnnullaRendiconto::Driver TFormDlgAnnullaRendiconto::SetDriver(Driver driver)
{
    // The previous driver is handed back, so that a caller can put it in place again when it has
    // finished.
    Driver old = std::move(g_cancelDriver);
    g_cancelDriver = std::move(driver);
    return old;
}

TFormDlgAnnullaRendiconto::TFormDlgAnnullaRendiconto(const QString& year, const QString& side, QWidget* parent)
    : QDialog(parent), m_year(year), m_side(side == QLatin1String("E") ? L("E") : L("S"))
{
    setObjectName(L("FormDlgAnnullaRendiconto"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* root = new QVBoxLayout(this);
    root->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Annullamento dei rendiconti non rimborsati"), tr));
    auto* row = new QHBoxLayout;
    auto* l = TrCaption(new QLabel(this), QT_TR_NOOP("Rendiconto"), tr);
    CBRendiconto = new QComboBox(this);
    CBRendiconto->setObjectName(L("CBRendiconto"));
    l->setBuddy(CBRendiconto);
    row->addWidget(l);
    row->addWidget(CBRendiconto, 1);
    root->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (auto [b, name, caption] : { std::tuple { &BtnConferma, "BtnConferma", QT_TR_NOOP("Conferma") }, { &BtnEsci, "BtnEsci", QT_TR_NOOP("Esci") } }) {
        *b = TrCaption(new QPushButton(this), caption, tr);
        (*b)->setObjectName(L(name));
        buttons->addWidget(*b);
    }
    root->addLayout(buttons);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnEsci, &QPushButton::clicked, this, [this] { done(2); });
    // the statements with a line no order settles, the highest first
    const bool revenue = m_side == QLatin1String("E");
    // One line without an order date is enough to list a statement: with three lines of which two
    // are settled it still appears, and DISTINCT lists it once. The descending order puts the
    // latest statement first, where the combo starts.
    for (const QStringList& r : QueryRows(PettyCashSession(), L("SELECT DISTINCT t.NUMREND FROM %1 t JOIN %2 d ON d.%3 = t.%3 WHERE t.NUMREND IS NOT NULL AND d.%4 IS NULL "
                                          "AND t.ESER = :ESER ORDER BY t.NUMREND DESC")
                                            .arg(revenue ? L("ECBECENTRATA") : L("ECBECSPESA"), revenue ? L("VWFRMECDETTBECENTRATA") : L("VWFRMECDETTBECSPESA"),
                                                revenue ? L("IDBECENTRATA") : L("IDBECSPESA"), revenue ? L("DTAREV") : L("DTAMAND")),
             { year.toLongLong() }, 1))
        CBRendiconto->addItem(r.at(0));
    retranslateUi();
    forms::ApplySessionLanguage(this);
}

int TFormDlgAnnullaRendiconto::ShowForm(const QString& year, const QString& side)
{
    TFormDlgAnnullaRendiconto form(year, side);
    // With a driver the dialog is shown without blocking, and the driver's return value stands for
    // the dialog's result.
    const int r = g_cancelDriver ? (form.show(), g_cancelDriver(form)) : form.exec();
    // The result is narrowed to two values: 1 for a confirmed cancellation and 2 for the rest,
    // including the 0 that exec() returns after Esc.
    return r == 1 ? 1 : 2;
}

bool TFormDlgAnnullaRendiconto::Conferma()
{
    // Empty when the year has no statement left to cancel, as the combo then has no items.
    const QString n = CBRendiconto->currentText().trimmed();
    if (n.isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati obbligatori mancanti."), IconError, BtnOk);
        return false;
    }
    if (ShowMsgDlg(windowTitle(), tr("Sicuri di voler continaure?"), IconWarning, BtnOk | BtnAnnulla) != ResultOk)
        return false;
    QStringList args { m_year, n, GetSessionCode() };
    // If the server refuses, the dialog stays open with the same choice. It closes with 1 only
    // after the call has succeeded, which is what makes AnnullaRendiconto() read the year again.
    if (!CallStoredFunction(PettyCashProc(), m_side == QLatin1String("E") ? L("pkEconomatoEntrate") : L("pkEconomatoSpese"), L("fnECPredRendAnn"), args))
        return false;
    done(1);
    return true;
}

void TFormDlgAnnullaRendiconto::retranslateUi() { setWindowTitle(tr("Annulla Rendiconto")); }

void TFormDlgAnnullaRendiconto::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace corvan::petty_cash
