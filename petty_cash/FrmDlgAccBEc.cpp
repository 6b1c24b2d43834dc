/*
 * Lets the user pick one assessment from a list and hands its columns back to the caller. The
 * static ShowForm overloads choose or build the query, open it, run the dialog over it and copy
 * the current row when the answer is 1. Dialog and caller share the query's cursor, so the row
 * selected in the grid is the row read afterwards. A change in a search edit rebuilds the query's
 * filter through CostruisciFiltro, which is why the callers save the filter first and restore it
 * once the dialog is gone.
 */
#include "petty_cash/FrmDlgAccBEc.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSetModel.h"
#include "core/table/DataSetHelpers.h"
#include "expenditure/data/MovementQueries.h"
#include "petty_cash/PettyCashForms.h"
#include "petty_cash/data/DMEconomato.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace corvan::petty_cash {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

TFormDlgAccBEc::Driver g_driver;

// The search edits: name, caption, digits, the column they narrow.
struct Search {
    const char* name;
    const char* caption;
    int digits;
    const char* column;
};
// The order must match the edits[] arrays in the constructor and in CostruisciFiltro, which pair
// with this table by index. Both loops run to a fixed 6.
const Search kSearch[] = {
    {"EdtEserAcc", QT_TRANSLATE_NOOP("corvan::petty_cash::TFormDlgAccBEc", "Esercizio"), 4, "ESER"},
    {"EdtNumAcc", QT_TRANSLATE_NOOP("corvan::petty_cash::TFormDlgAccBEc", "N°"), 9, "NUMACC"},
    {"EdtCapAccBec", QT_TRANSLATE_NOOP("corvan::petty_cash::TFormDlgAccBEc", "Cap."), 7, "CAP"},
    {"EdtArtAccBec", QT_TRANSLATE_NOOP("corvan::petty_cash::TFormDlgAccBEc", "Art."), 3, "ART"},
    {"EdtNumAtto", QT_TRANSLATE_NOOP("corvan::petty_cash::TFormDlgAccBEc", "N° Atto"), 9, "NUMATTO"},
    {"EdtNumCDR", QT_TRANSLATE_NOOP("corvan::petty_cash::TFormDlgAccBEc", "C.d.R."), 9, "NUMCDR"},
};

} // namespace

TFormDlgAccBEc::Driver TFormDlgAccBEc::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

// The list is borrowed and must outlive the dialog. With `search` false the edits are still built,
// because CostruisciFiltro reads them, but their box is hidden.
TFormDlgAccBEc::TFormDlgAccBEc(TCVOraDataSet* assessments, bool search) : m_assessments(assessments)
{
    setObjectName(L("FormDlgAccBEc"));
    auto* root = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    BtnLookUp = TrCaption(new QPushButton(this), QT_TR_NOOP("Nuova Ricerca"), tr);
    BtnLookUp->setObjectName(L("BtnLookUp"));
    tools->addWidget(BtnLookUp);
    tools->addStretch(1);
    root->addLayout(tools);
    auto* box = TrCaption(new QGroupBox(this), QT_TR_NOOP(" Ricerca Accertamenti"), tr);
    auto* grid = new QGridLayout(box);
    controls::TCVEdit** edits[] = {&EdtEserAcc, &EdtNumAcc, &EdtCapAccBec, &EdtArtAccBec, &EdtNumAtto, &EdtNumCDR};
    for (int i = 0; i < 6; ++i) {
        auto* e = new controls::TCVEdit(box);
        e->setObjectName(L(kSearch[i].name));
        e->setMaxLength(kSearch[i].digits);
        // For four digits the pattern becomes [0-9]{0,4}. Empty stays acceptable, since an empty
        // edit is how a column is left out of the search.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,%1}").arg(kSearch[i].digits)), e));
        auto* label = TrCaption(new QLabel(box), kSearch[i].caption, tr);
        label->setBuddy(e);
        grid->addWidget(label, 0, 2 * i);
        grid->addWidget(e, 0, 2 * i + 1);
        *edits[i] = e;
        connect(e, &QLineEdit::textChanged, this, [this] { CostruisciFiltro(); });
    }
    box->setVisible(search);
    root->addWidget(box);
    m_source = new TDataSource(assessments, this);
    GridAccertamenti = new controls::TCVwwDBGrid(this);
    GridAccertamenti->setObjectName(L("GridAccertamenti"));
    GridAccertamenti->SetDataSource(m_source);
    QStringList columns{L("ESER"), L("NUMACC"), L("OGGETTO"), L("CAP"), L("ART"), L("NUMATTO"), L("DESESTESA"), L("NUMCDR"), L("IMPINI")};
    // DISPONIB is shown only if the list carries it. Index 8 is the place of IMPINI, so it lands
    // just before the amount.
    if (assessments->findField(L("DISPONIB")))
        columns.insert(8, L("DISPONIB"));
    GridAccertamenti->SetColumns(columns);
    root->addWidget(GridAccertamenti, 1);
    root->addLayout(ConfirmCancelRow(this, QT_TR_NOOP("Applica"), QT_TR_NOOP("Abbandona"), &TFormDlgAccBEc::tr, &BtnConferma, &BtnAnnulla));
    connect(BtnConferma, &QPushButton::clicked, this, [this] {
        if (m_assessments->active() && !m_assessments->isEmpty())
            done(1);
    });
    connect(BtnAnnulla, &QPushButton::clicked, this, [this] { done(2); });
    connect(GridAccertamenti, &QAbstractItemView::doubleClicked, this, [this] { BtnConferma->click(); });
    connect(BtnLookUp, &QPushButton::clicked, this, [this] {
        for (controls::TCVEdit* e : {EdtEserAcc, EdtNumAcc, EdtCapAccBec, EdtArtAccBec, EdtNumAtto, EdtNumCDR}) {
            // Signals are held back while the edits are emptied; otherwise each cleared edit would
            // rerun the query. The call after the loop does it once for all six.
            const QSignalBlocker quiet(e);
            e->SetText(QString());
        }
        CostruisciFiltro();
    });
    resize(900, 460);
    retranslateUi();
}

// Builds the filter from the edits that hold a number and reopens the list with it. With ESER 2024
// and CAP 120 over a saved filter X = 1, the result is (X = 1) AND ESER = :FESER AND CAP = :FCAP,
// with 2024 and 120 bound.
void TFormDlgAccBEc::CostruisciFiltro()
{
    QStringList parts;
    QList<std::pair<QString, qint64>> values;
    const controls::TCVEdit* edits[] = {EdtEserAcc, EdtNumAcc, EdtCapAccBec, EdtArtAccBec, EdtNumAtto, EdtNumCDR};
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        const qint64 v = edits[i]->GetText().trimmed().toLongLong(&ok);
        // An empty or non-numeric edit fails the conversion and adds no condition. A typed 0
        // converts and does narrow the list.
        if (!ok)
            continue;
        const QString param = L("F%1").arg(L(kSearch[i].column));
        parts << L("%1 = :%2").arg(L(kSearch[i].column), param);
        values.append({param, v});
    }
    // the list's own condition stays under the search's
    QStringList all;
    // The parentheses keep an OR inside the saved condition from escaping the ANDs added after it.
    if (!m_savedFilter.trimmed().isEmpty())
        all << L("(%1)").arg(m_savedFilter);
    all << parts;
    // Read before the close, so that the user's row can be looked for afterwards. The new filter
    // may have dropped that row, so the result of the locate is not used.
    const QVariant current = table::Field(m_assessments, "IDACC");
    m_assessments->close();
    m_assessments->setFilterSql(all.join(L(" AND ")));
    for (const auto& [name, v] : values)
        m_assessments->paramByName(name).setValue(v);
    m_assessments->open();
    if (!current.toString().isEmpty())
        m_assessments->locate(L("IDACC"), current.toString().toLongLong());
}

void TFormDlgAccBEc::retranslateUi()
{
    SetTrCaption(this, QT_TR_NOOP("Elenco Accertamenti"), &TFormDlgAccBEc::tr, CaptionRole::WindowTitle);
    RetranslateCaptions(this);
    if (GridAccertamenti && GridAccertamenti->Model())
        GridAccertamenti->Model()->setColumnTitles({{L("ESER"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Eser.")},
                                                    {L("NUMACC"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Num. Acc.")},
                                                    {L("OGGETTO"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Oggetto")},
                                                    {L("CAP"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Cap.")},
                                                    {L("ART"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Art.")},
                                                    {L("NUMATTO"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Num. Atto")},
                                                    {L("DESESTESA"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Atto")},
                                                    {L("NUMCDR"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "C.d.r.")},
                                                    {L("DISPONIB"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Disponibilità")},
                                                    {L("IMPINI"), QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo")}});
}

void TFormDlgAccBEc::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

// A driver gets the form shown but not modal, and its return value counts as the answer. Without
// one, exec() blocks until the dialog is closed.
int TFormDlgAccBEc::Run(TFormDlgAccBEc& form)
{
    if (g_driver) {
        form.show();
        return g_driver(form);
    }
    return form.exec();
}

// Returns 1 with `chosen` filled, or 2 with it untouched. Kind is matched without regard to case
// or surrounding blanks; an unlisted kind, or a missing data module or session, ends in the
// message and 2.
int TFormDlgAccBEc::ShowForm(ChosenAssessment& chosen, const QString& kind, const QString& year)
{
    const QString k = kind.trimmed().toUpper();
    TDMEconomato* dm = TDMEconomato::instance();
    // "R" reads the assessment list itself, "B" the petty-cash module's (what is left on each)
    std::unique_ptr<TCVOraQuery> own;
    TCVOraDataSet* list = nullptr;
    if (k == QLatin1String("B") && dm) {
        list = dm->VWFRMCFACC;
    } else if (k == QLatin1String("R") && PettyCashSession()) {
        own.reset(new TCVOraQuery(PettyCashSession(), L("SELECT * FROM VWFRMCFACC WHERE DTAANN IS NULL ORDER BY ESER, NUMACC")));
        own->setObjectName(L("CfAccertamenti"));
        own->setKeyFields(L("IDACC"));
        own->setMultiLanguageFields({L("DESESTESA"), L("OGGETTO")});
        expenditure::TypeMovementColumns(own.get());
        list = own.get();
    }
    if (!list) {
        ShowMsgDlg(tr("Elenco Accertamenti"), tr("Elenco degli accertamenti non disponibile."), IconWarning, BtnOk);
        return 2;
    }
    const QString saved = list->filterSql();
    if (!list->active())
        list->open();
    int result = 2;
    {
        TFormDlgAccBEc form(list, true);
        // Must be set before the year below: writing the edit triggers CostruisciFiltro, which
        // would otherwise rebuild the filter without the list's own condition.
        form.m_savedFilter = saved;
        if (!year.trimmed().isEmpty())
            form.EdtEserAcc->SetText(year.trimmed());
        result = Run(form);
        if (result == 1 && list->active() && !list->isEmpty()) {
            const auto text = [&](const char* field) { return table::Field(list, field).trimmed(); };
            chosen.idAcc = text("IDACC");
            chosen.numAcc = text("NUMACC");
            chosen.eser = text("ESER");
            chosen.dtaAcc = table::ShownText(list->findField(L("DTAACC")));
            const TField* amount = list->findField(L("IMPINI"));
            chosen.impIni = amount && !amount->isNull() ? amount->asAmount().toWireText() : QString();
            chosen.desEstesa = table::ShownText(list->findField(L("DESESTESA")));
            chosen.cap = text("CAP");
            chosen.art = text("ART");
            chosen.idCapitolo = text("IDCAPITOLO");
        } else {
            // Escape makes exec() return 0; this turns that, and any other answer, into 2.
            result = 2;
        }
    }
    // the list's own condition back, on the row chosen
    const QString id = result == 1 ? chosen.idAcc : QString();
    // The form is already destroyed here, so no grid is following the list while it is closed and
    // refiltered.
    list->close();
    list->setFilterSql(saved);
    // `own` dies with this call, so only the shared list is opened again. After a cancel `id` is
    // empty and no row is looked for.
    if (!own) {
        list->open();
        if (!id.isEmpty())
            list->locate(L("IDACC"), id.toLongLong());
    }
    return result;
}

int TFormDlgAccBEc::ShowForm(QString& idAcc, const QString& kind)
{
    ChosenAssessment chosen;
    const int r = ShowForm(chosen, kind);
    if (r == 1)
        idAcc = chosen.idAcc;
    return r;
}

// Works on the caller's own query. For any other kind, or with no query, it falls back to the
// id-only overload, and then idAcc is the only output that can change.
int TFormDlgAccBEc::ShowForm(TCVOraQuery* assessments, QString& idAcc, QString& numAcc, const QString& kind, QString& idCapitolo,
                             QString& art, QString& cap, QString& desEstesa, QString& impIni, QString& dtaAcc, QString& eser)
{
    if (!assessments || kind.trimmed().toUpper() != QLatin1String("Q"))
        return ShowForm(idAcc, kind);
    const QString filter = assessments->filterSql();
    const bool wasOpen = assessments->active();
    assessments->close();
    // The caller's filter is lifted for the choice, so the dialog offers every row the query's
    // statement gives.
    assessments->setFilterSql(QString());
    assessments->open();
    int result = 2;
    {
        TFormDlgAccBEc form(assessments, false);
        result = Run(form);
    }
    QVariant chosen;
    if (result == 1 && !assessments->isEmpty()) {
        const auto text = [&](const char* field) { return table::Field(assessments, field).trimmed(); };
        chosen = text("IDACC");
        idAcc = text("IDACC");
        numAcc = text("NUMACC");
        idCapitolo = text("IDCAPITOLO");
        art = text("ART");
        cap = text("CAP");
        desEstesa = table::ShownText(assessments->findField(L("DESESTESA")));
        const TField* amount = assessments->findField(L("IMPINI"));
        impIni = amount && !amount->isNull() ? amount->asAmount().toWireText() : QString();
        dtaAcc = table::ShownText(assessments->findField(L("DTAACC")));
        eser = text("ESER");
    }
    // the filter back, on the row chosen
    assessments->close();
    assessments->setFilterSql(filter);
    // After a choice the query is left open even if it came in closed; a cancel gives it back open
    // or closed as it was.
    if (wasOpen || result == 1) {
        assessments->open();
        if (chosen.isValid())
            assessments->locate(L("IDACC"), chosen.toLongLong());
    }
    return result == 1 ? 1 : 2;
}

} // namespace corvan::petty_cash
