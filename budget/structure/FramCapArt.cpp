/*
 * Lets the user pick one budget chapter along two routes, each on its own tab: centre, manager,
 * chapter, article and UEB, or chapter, article, UEB, centre and manager. The chapter query is the
 * hub: its filter holds year and side, its current row drives the UEB lists, and the chosen row's
 * id ends up in the hidden edit IdCapitolo, which counts as the result. Change handlers empty what
 * depends on a value, exit handlers search and validate, and AggiornaAbilitazioni then opens the
 * next step. Inizializza has to run first, because most handlers hold back until it sets
 * m_initialised. FiltraPerCentroResp can fix centre and manager from outside.
 */
#include "budget/structure/FramCapArt.h"

#include "base/MsgDlg.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVLabel.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/SqlText.h"
#include "core/data/StoredCall.h"
#include "core/table/FrmLookUp.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace corvan::budget {

using controls::TCVDBLookupCombo;
using controls::TCVEdit;
using controls::TCVLabel;

namespace {

// ImpostaViste may point the chapter and centre queries at views named by the server. The UEB
// lists and the lists of a chapter's centres and managers keep reading this one.
const QString kChapterView = QStringLiteral("VWFRMCFCAPITOLIPEG");
const QString kCentreView = QStringLiteral("VWFRMCFCDRCONCAP");
// NUMCDR is bound from the current row of the centre list, which is set as master in buildQueries,
// so moving that list changes the managers offered.
const QString kManagersSql = QStringLiteral("SELECT * FROM VWFRMCFCENTRIRESP WHERE NUMCDR = :NUMCDR ORDER BY CODRESP");

QString L(const char* s) { return QString::fromLatin1(s); }
QString T(const TCVEdit* e) { return e->GetText().trimmed(); }
bool Filled(const TCVEdit* e) { return !T(e).isEmpty(); }
// Valid is the outcome of the edit's last validation, so code that fills an edit itself calls
// Validate before the enabling rules read this.
bool FilledValid(const TCVEdit* e) { return Filled(e) && e->Valid; }

// The text of a field of the current row; empty without one.
QString F(const TDataSet* ds, const char* field)
{
    // A closed data set or one without a current row reads as empty text, so callers can use the
    // result without testing for a row first.
    if (!ds || !ds->active() || ds->recNo() <= 0)
        return QString();
    // A column that the query lacks gives the same empty text as a null one. This matters when a
    // query's column list is changed: the reader gets no error.
    const TField* f = ds->findField(L(field));
    return f && !f->isNull() ? f->asString().trimmed() : QString();
}

// A number as the queries bind it; null for an empty text.
QVariant Num(const QString& text)
{
    // "0123" is bound as the number 123, "A1" stays the text "A1", and a blank text becomes a null
    // value.
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    if (ok)
        return n;
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text.trimmed());
}

// Whether a row of the data set has these values (compared as trimmed texts, ignoring case); the
// current row stays, so that no detail follows.
bool HasRow(TDataSet* ds, const QStringList& fields, const QStringList& values)
{
    if (!ds || !ds->active())
        return false;
    // The loop below looks at fetched rows only, so the rest has to be read first or a match
    // further down would be missed.
    ds->fetchAll();
    // Column positions are resolved once, before the scan. A single unknown column means no row
    // can match. Values pair with fields by position, so both lists need the same length.
    QList<int> idx;
    for (const QString& f : fields) {
        const TField* field = ds->findField(f);
        if (!field)
            return false;
        idx << field->index();
    }
    for (int rec = 0; rec < ds->fetchedRecordCount(); ++rec) {
        bool all = true;
        // The inner loop stops at the first column that differs. With APP, NUMCDR and CODRESP
        // wanted as S, 12 and 3, a row holding S, 14 and 3 is dropped at the second comparison.
        for (int i = 0; i < idx.size() && all; ++i)
            all = ds->valueAt(rec, idx[i]).toString().trimmed().compare(values[i].trimmed(), Qt::CaseInsensitive) == 0;
        if (all)
            return true;
    }
    return false;
}

// Moves the data set to the row with these values; several fields are separated by semicolons and
// pair with the values in order. One empty value is enough to refuse the search: the result is
// false and the current row stays, so an emptied edit does not move its list.
bool Locate(TDataSet* ds, const QString& fields, const QVariantList& values)
{
    if (!ds || !ds->active())
        return false;
    for (const QVariant& v : values)
        if (v.isNull() || v.toString().trimmed().isEmpty())
            return false;
    return ds->locate(fields, values, LocateCaseInsensitive);
}

// Parameters that the query does not contain are skipped, so one set of values can serve several
// queries, and FUEB may be passed even when no UEB condition was added. Call it after the SQL or
// filter text is set, since the parameters come from that text.
void SetParams(TDataSet* ds, const QVariantHash& params)
{
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        if (TParam* p = ds->findParam(it.key()))
            p->setValue(it.value());
}

void Reopen(TDataSet* ds)
{
    ds->close();
    ds->open();
}

// The key column supplies the combo's LookupValue. For the UEB combos it is the description DESUEB
// itself, which is why their handlers search the UEB lists by DESUEB.
TCVDBLookupCombo* Combo(QWidget* parent, const char* name, TDataSource* list, const char* key, const QStringList& columns)
{
    auto* c = new TCVDBLookupCombo(parent);
    c->setObjectName(L(name));
    c->SetLookupTable(list);
    c->SetLookupField(L(key));
    c->SetSelected(columns);
    c->SetMultiLanguage(true);
    return c;
}

} // namespace

// The queries are built before the controls, because the edits and combos are bound to the data
// sources that buildQueries creates.
TFramCapArt::TFramCapArt(TCVOraSession* session, TCVStoredProc* proc, QWidget* parent)
    : QWidget(parent), m_session(session), m_proc(proc)
{
    setObjectName(QStringLiteral("FramCapArt"));
    buildQueries();
    buildUi();
}

TFramCapArt::~TFramCapArt() = default;

void TFramCapArt::buildQueries()
{
    // Query and data source are children of the frame, so Qt deletes them with it. The queries are
    // only prepared here; Inizializza opens them.
    auto query = [this](const char* name, TDataSource** source, const QString& sql, const QStringList& languages) {
        auto* q = new TCVOraQuery(m_session, sql, this);
        q->setObjectName(L(name));
        q->setMultiLanguageFields(languages);
        *source = new TDataSource(q, this);
        return q;
    };
    // The text is kept in a member because setBase and ImpostaViste rebuild the query from it. The
    // order also decides which row a search by chapter and article meets first when several UEBs
    // or centres share them.
    m_capSql = QStringLiteral("SELECT * FROM ") + kChapterView + QStringLiteral(" ORDER BY ESER, APP, CAP, ART, UEB, CODVOCE, NUMCDR, CODRESP");
    CfCapitoliPeg = query("CfCapitoliPeg", &DSCapitoliPeg, m_capSql, {L("DESANAGRCAP")});
    CfCapitoliPeg->setKeyFields(L("ID"));
    // IDCAPITOLO is a typed null here, so that DISTINCT folds the rows of several centres into
    // one: a UEB assigned to three centres shows once, not three times. The price is that this
    // list cannot tell the chapter's id; on this route the manager supplies it.
    // FiltraPerCentroResp swaps in a text with the real id.
    m_uebCapSql = QStringLiteral("SELECT DISTINCT UEB, CODV AS CODVOCE, FLCOPFPLUR, CAST(NULL AS INTEGER) AS IDCAPITOLO, DESUEB FROM ") + kChapterView +
        QStringLiteral(" WHERE CAP = :CAP AND ART = :ART AND APP = :APP AND ESER = :ESER ORDER BY UEB, CODVOCE");
    CFUebCap = query("CFUebCap", &DSUebCap, m_uebCapSql, {});
    // CAP, ART, APP and ESER come from the current chapter row, so the list shows the UEBs of
    // whatever chapter and article that query stands on.
    CFUebCap->setMasterSource(DSCapitoliPeg);
    // Centre and manager are bound as well, so a UEB row belongs to one assignment and can carry
    // its IDCAPITOLO. EdtUeb1CloseUp relies on that to choose the chapter directly.
    CFUebCdr = query("CFUebCdr", &DSUebCdr,
                     QStringLiteral("SELECT DISTINCT UEB, CODV AS CODVOCE, FLCOPFPLUR, IDCAPITOLO, DESUEB FROM ") + kChapterView +
                         QStringLiteral(" WHERE CAP = :CAP AND ART = :ART AND APP = :APP AND ESER = :ESER AND NUMCDR = :NUMCDR "
                                        "AND CODRESP = :CODRESP ORDER BY UEB, CODVOCE"),
                     {});
    CFUebCdr->setMasterSource(DSCapitoliPeg);
    // This list has no master. Without a filter it would offer the centres of every year and side,
    // so centreListsFilter sets its condition before opening it.
    CFCdRCap = query("CFCdRCap", &DSCdRCap,
                     QStringLiteral("SELECT DISTINCT NUMCDR AS ID, NUMCDR, DESCDR, CODRESP, CODCDR, IDCAPITOLO, ESER, APP, CAP, ART, UEB, "
                                    "CODVOCE, CODV, FLCOPFPLUR, DESUEB FROM ") +
                         kChapterView + QStringLiteral(" WHERE NUMCDR IS NOT NULL ORDER BY NUMCDR, CODRESP"),
                     {L("DESCDR")});
    CFRespCap = query("CFRespCap", &DSRespCap,
                      QStringLiteral("SELECT DISTINCT CODCDR, CODRESP AS ID, CODRESP, DESRESP, ESER, APP, CAP, ART, UEB, CODVOCE, IDCAPITOLO, "
                                     "NUMCDR, FLCOPFPLUR, DESUEB FROM ") +
                          kChapterView +
                          QStringLiteral(" WHERE ESER = :ESER AND APP = :APP AND CAP = :CAP AND ART = :ART AND UEB = :UEB AND CODVOCE = :CODVOCE "
                                         "AND NUMCDR = :NUMCDR AND FLCOPFPLUR = :FLCOPFPLUR ORDER BY CODRESP"),
                      {});
    // The managers follow the row of the assigned-centre list, including its chapter, UEB and
    // flag, so that list has to stand on the right row before a manager is looked for.
    CFRespCap->setMasterSource(DSCdRCap);
    // Kept as the design text: conditions are added to a copy of it, and PCCapitoloChange compares
    // the query with it to find out whether one is in force.
    m_centriSql = QStringLiteral("SELECT DISTINCT CAST(NUMCDR AS VARCHAR(10)) AS ID, CAST(NUMCDR AS VARCHAR(10)) AS NUMCDR, DESCDR FROM ") +
        kCentreView + QStringLiteral(" ORDER BY DESCDR");
    CfCentriResp = query("CfCentriResp", &DSCentriResp, m_centriSql, {L("DESCDR")});
    CfResponsabili = query("CfResponsabili", &DSResponsabili, kManagersSql, {L("DESCDR")});
    CfResponsabili->setMasterSource(DSCentriResp);
}

void TFramCapArt::buildUi()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    // These edits are hidden state, not input. NumCdr and CodResp hold the centre and manager
    // imposed by an act, EdtUebFisso a fixed UEB, IdCapitolo the chosen chapter. They have object
    // names because the look-up addresses its target controls by name, as with "IdCapitolo" in
    // LKCapImp1Click.
    auto hidden = [this](const char* name) {
        auto* e = new TCVEdit(this);
        e->setObjectName(L(name));
        e->hide();
        return e;
    };
    RGApp = new controls::TCVRadioGroup(this);
    RGApp->setObjectName(L("RGApp"));
    RGApp->SetItems({L("E"), L("S")});
    RGApp->Values = QStringList{L("E"), L("S")};
    RGApp->DataSource = DSCapitoliPeg;
    RGApp->DataField = L("APP");
    RGApp->hide();
    EdtUebFisso = hidden("EdtUebFisso");
    NumCdr = hidden("NumCdr");
    CodResp = hidden("CodResp");
    IdCapitolo = hidden("IdCapitolo");
    IdCapitolo->SetLookupSource(DSCapitoliPeg);
    IdCapitolo->SetLookupField(L("IDCAPITOLO"));

    PCCapitolo = new QTabWidget(this);
    PCCapitolo->setObjectName(L("PCCapitolo"));
    PCCapitolo->setDocumentMode(true);
    outer->addWidget(PCCapitolo);
    TSCdr = new QWidget(PCCapitolo);
    TSCdr->setObjectName(L("TSCdr"));
    TSCapitolo = new QWidget(PCCapitolo);
    TSCapitolo->setObjectName(L("TSCapitolo"));
    PCCapitolo->addTab(TSCdr, QString());
    PCCapitolo->addTab(TSCapitolo, QString());
    SetTrCaption(TSCdr, QT_TR_NOOP("Centro Responsabilità"), tr, CaptionRole::TabTitle);
    SetTrCaption(TSCapitolo, QT_TR_NOOP("Capitolo"), tr, CaptionRole::TabTitle);

    auto link = [](QWidget* page, const char* name, const char* caption) { return LookUpLink(page, name, caption, tr); };
    // With lookup set, the edit is tied to the source as a look-up; otherwise as its data source.
    // Edits start mandatory and validate when left; ImpostaModo later adjusts the mandatory flag.
    auto edit = [](QWidget* page, const char* name, TDataSource* source, const char* field, bool lookup, const char* mask) {
        auto* e = new TCVEdit(page);
        e->setObjectName(L(name));
        if (lookup) {
            e->SetLookupSource(source);
            e->SetLookupField(L(field));
        } else {
            e->SetDataSource(source);
            e->SetDataField(L(field));
        }
        e->EnabledValidation = true;
        e->SetValidateOnExit(true);
        e->SetEditMask(L(mask));
        e->SetMandatory(true);
        return e;
    };
    auto description = [](QWidget* page, const char* name) {
        auto* l = new TCVLabel(page);
        l->setObjectName(L(name));
        // PulisciPagina empties the TCVLabel controls that carry this mark. The UEB 118 labels are
        // plain QLabel objects, so the code has to clear them separately.
        l->setProperty("Tag", 1);
        l->SetMultiLanguage(true);
        l->setWordWrap(true);
        return l;
    };
    const QStringList centreColumns{L("DESCDR\t30\t") + tr("Centro di Responsabilità"), L("NUMCDR\t6\t") + tr("Codice")};
    const QStringList managerColumns{L("DESRESP\t30\t") + tr("Responsabile"), L("CODRESP\t6\t") + tr("Codice")};

    // --- page by centre
    {
        auto* g = new QGridLayout(TSCdr);
        LKCDR1 = link(TSCdr, "LKCDR1", QT_TR_NOOP("Centro"));
        EdtLkCentro1 = edit(TSCdr, "EdtLkCentro1", DSCentriResp, "NUMCDR", false, "9999");
        EdtCdrImp1 = Combo(TSCdr, "EdtCdrImp1", DSCentriResp, "NUMCDR", centreColumns);
        LKResp1 = link(TSCdr, "LKResp1", QT_TR_NOOP("Resp."));
        EdtLkRespons1 = edit(TSCdr, "EdtLkRespons1", DSResponsabili, "CODRESP", false, "9999");
        EdtRespImp1 = Combo(TSCdr, "EdtRespImp1", DSResponsabili, "CODRESP", managerColumns);
        LKCapImp1 = link(TSCdr, "LKCapImp1", QT_TR_NOOP("Cap."));
        EdtCapImp1 = edit(TSCdr, "EdtCapImp1", DSCapitoliPeg, "CAP", false, "9999999");
        // Side, chapter and article form a chain: the chapter edit has the side as its master and
        // the article edit has the chapter, because an article number means something only within
        // its chapter.
        EdtCapImp1->SetMasterEdit(RGApp);
        EdtArtImp1 = edit(TSCdr, "EdtArtImp1", DSCapitoliPeg, "ART", false, "999");
        EdtArtImp1->SetMasterEdit(EdtCapImp1);
        // The two UEB combos read different lists: this one is limited to the chosen centre and
        // manager, EdtUeb2 shows the UEBs of the chapter across centres.
        EdtUeb1 = Combo(TSCdr, "EdtUeb1", DSUebCdr, "DESUEB", {L("DESUEB\t20\tUEB")});
        EdtDesArtImp1 = description(TSCdr, "EdtDesArtImp1");
        lbUEB118_1 = new QLabel(TSCdr);
        lbUEB118_1->setObjectName(L("lbUEB118_1"));
        g->addWidget(LKCDR1, 0, 0);
        g->addWidget(EdtLkCentro1, 0, 1);
        g->addWidget(EdtCdrImp1, 0, 2, 1, 4);
        g->addWidget(LKResp1, 1, 0);
        g->addWidget(EdtLkRespons1, 1, 1);
        g->addWidget(EdtRespImp1, 1, 2, 1, 4);
        g->addWidget(LKCapImp1, 2, 0);
        g->addWidget(EdtCapImp1, 2, 1);
        g->addWidget(TrCaption(new QLabel(TSCdr), QT_TR_NOOP("Art."), tr), 2, 2);
        g->addWidget(EdtArtImp1, 2, 3);
        g->addWidget(TrCaption(new QLabel(TSCdr), QT_TR_NOOP("UEB"), tr), 2, 4);
        g->addWidget(EdtUeb1, 2, 5);
        g->addWidget(EdtDesArtImp1, 3, 0, 1, 4);
        g->addWidget(TrCaption(new QLabel(TSCdr), QT_TR_NOOP("UEB 118:"), tr), 3, 4);
        g->addWidget(lbUEB118_1, 3, 5);
        g->setColumnStretch(5, 1);
    }
    // --- page by chapter
    {
        auto* g = new QGridLayout(TSCapitolo);
        LKCapImp2 = link(TSCapitolo, "LKCapImp2", QT_TR_NOOP("Cap."));
        EdtCapImp2 = edit(TSCapitolo, "EdtCapImp2", DSCapitoliPeg, "CAP", false, "9999999");
        EdtCapImp2->SetMasterEdit(RGApp);
        EdtArtImp2 = edit(TSCapitolo, "EdtArtImp2", DSCapitoliPeg, "ART", false, "999");
        EdtArtImp2->SetMasterEdit(EdtCapImp2);
        EdtUeb2 = Combo(TSCapitolo, "EdtUeb2", DSUebCap, "DESUEB", {L("DESUEB\t20\tUEB")});
        EdtDesArtImp2 = description(TSCapitolo, "EdtDesArtImp2");
        LKCDR2 = link(TSCapitolo, "LKCDR2", QT_TR_NOOP("Centro"));
        // Unlike the page by centre, centre and manager are looked up here among those assigned to
        // the chosen chapter, not among all centres.
        EdtLkCentro2 = edit(TSCapitolo, "EdtLkCentro2", DSCdRCap, "NUMCDR", true, "9999");
        EdtCdrImp2 = Combo(TSCapitolo, "EdtCdrImp2", DSCdRCap, "NUMCDR", centreColumns);
        LkResp2 = link(TSCapitolo, "LkResp2", QT_TR_NOOP("Resp."));
        EdtLkRespons2 = edit(TSCapitolo, "EdtLkRespons2", DSRespCap, "CODRESP", true, "9999");
        EdtRespImp2 = Combo(TSCapitolo, "EdtRespImp2", DSRespCap, "CODRESP", managerColumns);
        lbUEB118_2 = new QLabel(TSCapitolo);
        lbUEB118_2->setObjectName(L("lbUEB118_2"));
        g->addWidget(LKCapImp2, 0, 0);
        g->addWidget(EdtCapImp2, 0, 1);
        g->addWidget(TrCaption(new QLabel(TSCapitolo), QT_TR_NOOP("Art."), tr), 0, 2);
        g->addWidget(EdtArtImp2, 0, 3);
        g->addWidget(TrCaption(new QLabel(TSCapitolo), QT_TR_NOOP("UEB"), tr), 0, 4);
        g->addWidget(EdtUeb2, 0, 5);
        g->addWidget(EdtDesArtImp2, 1, 0, 1, 4);
        g->addWidget(TrCaption(new QLabel(TSCapitolo), QT_TR_NOOP("UEB 118:"), tr), 1, 4);
        g->addWidget(lbUEB118_2, 1, 5);
        g->addWidget(LKCDR2, 2, 0);
        g->addWidget(EdtLkCentro2, 2, 1);
        g->addWidget(EdtCdrImp2, 2, 2, 1, 4);
        g->addWidget(LkResp2, 3, 0);
        g->addWidget(EdtLkRespons2, 3, 1);
        g->addWidget(EdtRespImp2, 3, 2, 1, 4);
        g->setColumnStretch(5, 1);
    }

    // --- events
    connect(PCCapitolo, &QTabWidget::currentChanged, this, [this] {
        if (m_initialised)
            PCCapitoloChange();
    });
    // textChanged also fires when code sets the text, so filling an edit runs its handler and
    // empties what depends on it. Methods that fill several edits must therefore go from the
    // leading value to the dependent ones.
    connect(NumCdr, &QLineEdit::textChanged, this, &TFramCapArt::NumCdrChange);
    connect(LKCDR1, &QPushButton::clicked, this, &TFramCapArt::LKCDR1Click);
    connect(LKResp1, &QPushButton::clicked, this, &TFramCapArt::LKResp1Click);
    connect(LKCapImp1, &QPushButton::clicked, this, &TFramCapArt::LKCapImp1Click);
    connect(LKCapImp2, &QPushButton::clicked, this, &TFramCapArt::LKCapImp2Click);
    connect(LKCDR2, &QPushButton::clicked, this, &TFramCapArt::LKCDR2Click);
    connect(LkResp2, &QPushButton::clicked, this, &TFramCapArt::LkResp2Click);
    connect(EdtLkCentro1, &QLineEdit::textChanged, this, &TFramCapArt::EdtLkCentro1Change);
    connect(EdtLkCentro1, &TCVEdit::OnExit, this, &TFramCapArt::EdtLkCentro1Exit);
    connect(EdtCdrImp1, &TCVDBLookupCombo::OnChange, this, &TFramCapArt::EdtCdrImp1Change);
    // Qt emits activated only for a choice made by the user, while OnChange also serves values set
    // by code. Validation after a choice hangs on activated, keeping edit and combo in step on
    // OnChange.
    connect(EdtCdrImp1, qOverload<int>(&QComboBox::activated), this, &TFramCapArt::EdtCdrImp1CloseUp);
    connect(EdtLkRespons1, &QLineEdit::textChanged, this, &TFramCapArt::EdtLkRespons1Change);
    connect(EdtLkRespons1, &TCVEdit::OnExit, this, &TFramCapArt::EdtLkRespons1Exit);
    connect(EdtRespImp1, &TCVDBLookupCombo::OnChange, this, &TFramCapArt::EdtRespImp1Change);
    connect(EdtRespImp1, qOverload<int>(&QComboBox::activated), this, &TFramCapArt::EdtRespImp1CloseUp);
    connect(EdtCapImp1, &QLineEdit::textChanged, this, &TFramCapArt::EdtCapImp1Change);
    connect(EdtCapImp1, &TCVEdit::OnExit, this, &TFramCapArt::EdtCapImp1Exit);
    connect(EdtArtImp1, &QLineEdit::textChanged, this, &TFramCapArt::EdtArtImp1Change);
    connect(EdtArtImp1, &TCVEdit::OnExit, this, &TFramCapArt::EdtArtImp1Exit);
    // Just the user's choice is connected for this combo, so code can show a UEB in it without
    // choosing a chapter.
    connect(EdtUeb1, qOverload<int>(&QComboBox::activated), this, &TFramCapArt::EdtUeb1CloseUp);
    connect(EdtCapImp2, &QLineEdit::textChanged, this, &TFramCapArt::EdtCapImp2Change);
    connect(EdtArtImp2, &QLineEdit::textChanged, this, &TFramCapArt::EdtArtImp2Change);
    connect(EdtCapImp2, &TCVEdit::OnExit, this, &TFramCapArt::EdtCapImp2Exit);
    // Chapter and article of this page share one exit handler, because neither identifies anything
    // without the other.
    connect(EdtArtImp2, &TCVEdit::OnExit, this, &TFramCapArt::EdtCapImp2Exit);
    connect(EdtUeb2, &TCVDBLookupCombo::OnChange, this, &TFramCapArt::EdtUeb2Change);
    connect(EdtUeb2, qOverload<int>(&QComboBox::activated), this, &TFramCapArt::EdtUeb2CloseUp);
    connect(EdtLkCentro2, &QLineEdit::textChanged, this, &TFramCapArt::EdtLkCentro2Change);
    connect(EdtLkCentro2, &TCVEdit::OnExit, this, &TFramCapArt::EdtLkCentro2Exit);
    connect(EdtCdrImp2, &TCVDBLookupCombo::OnChange, this, &TFramCapArt::EdtCdrImp2Change);
    connect(EdtCdrImp2, qOverload<int>(&QComboBox::activated), this, &TFramCapArt::EdtCdrImp2CloseUp);
    connect(EdtLkRespons2, &QLineEdit::textChanged, this, &TFramCapArt::EdtLkRespons2Change);
    connect(EdtRespImp2, &TCVDBLookupCombo::OnChange, this, &TFramCapArt::EdtRespImp2Change);
    connect(EdtRespImp2, qOverload<int>(&QComboBox::activated), this, &TFramCapArt::EdtRespImp2CloseUp);
    // QLineEdit has no signal for gaining focus, so the frame watches these four controls to fill
    // in a value when the list behind them has one row.
    for (QWidget* w : {static_cast<QWidget*>(EdtLkRespons1), static_cast<QWidget*>(EdtUeb2), static_cast<QWidget*>(EdtLkCentro2),
                       static_cast<QWidget*>(EdtLkRespons2)})
        w->installEventFilter(this);
    retranslateUi();
}

// The event is passed on in any case, so the control still takes the focus normally. Before
// Inizializza the lists are not ready and nothing is filled in.
bool TFramCapArt::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && m_initialised) {
        if (watched == EdtLkRespons1)
            EdtLkRespons1Enter();
        else if (watched == EdtUeb2)
            EdtUeb2Enter();
        else if (watched == EdtLkCentro2)
            EdtLkCentro2Enter();
        else if (watched == EdtLkRespons2)
            EdtLkRespons2Enter();
    }
    return QWidget::eventFilter(watched, event);
}

void TFramCapArt::retranslateUi()
{
    RetranslateCaptions(this);
    // The column titles are translated text built into the strings, so the combos need new lists
    // after a language change; RetranslateCaptions does not rebuild them.
    const QStringList centreColumns{L("DESCDR\t30\t") + tr("Centro di Responsabilità"), L("NUMCDR\t6\t") + tr("Codice")};
    const QStringList managerColumns{L("DESRESP\t30\t") + tr("Responsabile"), L("CODRESP\t6\t") + tr("Codice")};
    if (EdtCdrImp1) {
        EdtCdrImp1->SetSelected(centreColumns);
        EdtCdrImp2->SetSelected(centreColumns);
        EdtRespImp1->SetSelected(managerColumns);
        EdtRespImp2->SetSelected(managerColumns);
    }
}

void TFramCapArt::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

// 0 is the page by centre, 1 the page by chapter, in the order buildUi adds the tabs. The numbers
// are used directly throughout, so the tabs cannot be reordered alone.
int TFramCapArt::ActivePage() const { return PCCapitolo->currentIndex(); }

// FiltraPerCentroResp fills both values or neither, so here either one is enough to mean that
// centre and manager are imposed.
bool TFramCapArt::ActRestriction() const { return Filled(NumCdr) || Filled(CodResp); }

// A caller that appends this must also bind FUEB.
QString TFramCapArt::uebRestriction() const { return Filled(EdtUebFisso) ? QStringLiteral(" AND UEB = :FUEB") : QString(); }

// --- initialisation ------------------------------------------------------------------------------

void TFramCapArt::ImpostaViste()
{
    if (!m_proc)
        return;
    // The server function is given the object name of the window that hosts the frame, or the
    // frame's own name when it is itself the window. The two "?" entries are places for results
    // and are read back from the same list below.
    QWidget* host = window();
    QStringList args{GetSessionCode(), host && host != this ? host->objectName() : objectName(), L("?"), L("?")};
    if (!CallStoredFunction(m_proc, L("pkViewForm"), L("fnCapPEGFlt"), args))
        return;
    const QString chapters = args.value(2).trimmed();
    const QString centres = args.value(3).trimmed();
    // the names come from the server; anything but an identifier leaves the design views
    if (IsSqlIdentifier(chapters))
        m_capSql = QStringLiteral("SELECT * FROM ") + chapters + QStringLiteral(" ORDER BY ESER, APP, CAP, ART, UEB, CODVOCE, NUMCDR, CODRESP");
    if (IsSqlIdentifier(centres))
        m_centriSql = QStringLiteral("SELECT DISTINCT CAST(NUMCDR AS VARCHAR(10)) AS ID, CAST(NUMCDR AS VARCHAR(10)) AS NUMCDR, DESCDR FROM ") +
            centres + QStringLiteral(" ORDER BY DESCDR");
    // Both queries are left closed here; Inizializza opens them once the year and side filter is
    // set. A condition put on the chapters earlier through setBase is added again to the new text.
    CfCapitoliPeg->close();
    CfCapitoliPeg->setSql(m_base.isEmpty() ? m_capSql : AddWhereCondition(m_capSql, m_base));
    CfCentriResp->close();
    CfCentriResp->setSql(m_centriSql);
}

void TFramCapArt::Inizializza(const QString& side, const QString& year)
{
    // Cleared first, so that the tab change and the edits emptied below do not run handlers that
    // need open lists.
    m_initialised = false;
    ImpostaViste();
    bool ok = false;
    QString option;
    if (m_session) {
        // A database error while reading the option is swallowed and leaves it empty, which leads
        // to the page by chapter.
        TCVOraQuery q(m_session, QStringLiteral("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'RICERCACAPITOLO'"));
        try {
            q.open();
            option = F(&q, "OPZIONE");
        } catch (const EDatabaseError&) {
        }
    }
    // "1" opens the page by centre; "0", an empty option or "abc" open the page by chapter.
    const int page = option.toInt(&ok);
    // without the option (or not a number) the frame opens on the page by chapter
    {
        const QSignalBlocker block(PCCapitolo);
        PCCapitolo->setCurrentIndex(ok && page != 0 ? 0 : 1);
    }
    m_lastPage = PCCapitolo->currentIndex();
    {
        const QSignalBlocker block(RGApp);
        RGApp->SetValue(side.trimmed());
    }
    // The side has to be in RGApp by now, because the year and side filter set in here reads it.
    ImpostaEsercizio(year);
    // ImpostaEsercizio reopens the chapters only if they were already open or the frame was
    // initialised. After ImpostaViste has closed them they have to be opened here, before the UEB
    // lists that take their parameters from the chapter row.
    if (!CfCapitoliPeg->active())
        CfCapitoliPeg->open();
    CFUebCap->open();
    CFUebCdr->open();
    centreListsFilter(false, QString());
    // The centres open before the managers, whose query is bound to the centre row.
    CfCentriResp->open();
    CfResponsabili->open();
    // While this is false, EdtLkRespons2Change does nothing, so code can write a manager without
    // choosing or dropping a chapter.
    m_filling = true;
    m_initialised = true;
    AggiornaAbilitazioni();
    ImpostaModo(L("RICERCA"));
}

void TFramCapArt::InizializzaPerUeb(const QString& side, const QString& year, const QString& ueb)
{
    // Set before Inizializza, which filters the chapters through yearSideFilter and so already
    // needs the fixed UEB.
    EdtUebFisso->SetText(ueb.trimmed());
    Inizializza(side, year);
    for (TCVOraQuery* q : {CFUebCap, CFUebCdr}) {
        q->close();
        // The chapter filter alone would not narrow these lists: they follow chapter and article,
        // not the UEB, and would still offer the article's other UEBs. An empty UEB removes the
        // filter.
        q->setFilterSql(Filled(EdtUebFisso) ? QStringLiteral("UEB = :FUEB") : QString());
        SetParams(q, {{L("FUEB"), T(EdtUebFisso)}});
        q->open();
    }
}

void TFramCapArt::ChiudiDataset()
{
    // Detail lists close before their masters: managers before centres, UEB lists before the
    // chapters.
    for (TCVOraQuery* q : {CfResponsabili, CfCentriResp, CFRespCap, CFCdRCap, CFUebCap, CFUebCdr, CfCapitoliPeg})
        q->close();
    // Without this, setChapterFilter and setBase would open the chapter query again on the next
    // change. Inizializza has to run before the frame is used again.
    m_initialised = false;
}

void TFramCapArt::ImpostaModo(const QString& mode)
{
    // In search mode nothing is mandatory. Only the page shown is touched; the edits of the other
    // page keep the flag they had.
    const bool mandatory = mode == QLatin1String("INSERIMENTO") || mode == QLatin1String("MODIFICA");
    QWidget* page = PCCapitolo->currentWidget();
    for (TCVEdit* e : page->findChildren<TCVEdit*>())
        e->SetMandatory(mandatory);
}

// Edits count only when mandatory, so in search mode an empty one passes. The combos of the page
// need a text in any mode, and a chapter id must have been chosen: a complete page whose UEB or
// manager did not settle on a chapter is still not valid.
bool TFramCapArt::CapitoloValido() const
{
    QWidget* page = PCCapitolo->currentWidget();
    for (TCVEdit* e : page->findChildren<TCVEdit*>())
        if (e->Mandatory() && (!e->Valid || !Filled(e)))
            return false;
    for (TCVDBLookupCombo* c : page->findChildren<TCVDBLookupCombo*>())
        if (c->currentText().trimmed().isEmpty())
            return false;
    return Filled(IdCapitolo);
}

// --- filters -------------------------------------------------------------------------------------

void TFramCapArt::setChapterFilter(const QString& condition, const QVariantHash& params)
{
    // Replaces the filter but not the base condition, which is part of the SQL text. Reopening
    // loses the current row, so callers that need a certain chapter locate it again afterwards.
    // Before initialisation a closed query stays closed.
    const bool wasActive = CfCapitoliPeg->active();
    CfCapitoliPeg->close();
    CfCapitoliPeg->setFilterSql(condition);
    SetParams(CfCapitoliPeg, params);
    if (wasActive || m_initialised)
        CfCapitoliPeg->open();
}

void TFramCapArt::yearSideFilter()
{
    // With year 2024 and side S, the query keeps the rows with ESER = 2024 and APP = 'S', plus the
    // fixed UEB if there is one. Any narrowing to a centre and manager is dropped at the same
    // time.
    setChapterFilter(QStringLiteral("ESER = :FESER AND APP = :FAPP") + uebRestriction(),
                     {{L("FESER"), Num(m_year)}, {L("FAPP"), RGApp->GetValue()}, {L("FUEB"), T(EdtUebFisso)}});
}

void TFramCapArt::centreManagerFilter(const QString& centre, const QString& manager)
{
    // Used on the page by centre, so that chapter and article are validated against what this
    // centre and manager hold. The centre is bound as a number, the manager as text.
    setChapterFilter(QStringLiteral("APP = :FAPP AND ESER = :FESER AND CODRESP = :FCODRESP AND NUMCDR = :FNUMCDR") + uebRestriction(),
                     {{L("FESER"), Num(m_year)}, {L("FAPP"), RGApp->GetValue()}, {L("FCODRESP"), manager}, {L("FNUMCDR"), Num(centre)},
                      {L("FUEB"), T(EdtUebFisso)}});
}

void TFramCapArt::setBase(const QString& condition, const QVariantHash& params)
{
    // The base goes into the SQL text itself and so survives each later change of the filter. A
    // new base replaces the former one, and an empty one removes it.
    m_base = condition.trimmed();
    m_baseParams = params;
    const bool wasActive = CfCapitoliPeg->active();
    CfCapitoliPeg->close();
    CfCapitoliPeg->setSql(m_base.isEmpty() ? m_capSql : AddWhereCondition(m_capSql, m_base));
    SetParams(CfCapitoliPeg, params);
    if (wasActive || m_initialised)
        CfCapitoliPeg->open();
    // The chosen chapter may not be among the rows any more, so the choice is dropped.
    clearChosen();
}

// This uses the same place as the act restriction of FiltraPerCentroResp, so whichever is called
// last decides the base. No parameters are bound, so the condition must not contain any.
void TFramCapArt::FiltraCapitoli(const QString& condition) { setBase(condition, {}); }

// A list back at its design text with the host's condition added (none when empty).
void TFramCapArt::setListCondition(TCVOraQuery* list, const QString& design, const QString& condition)
{
    // Starting from the design text each time keeps conditions from piling up: a second call
    // replaces the first one's condition.
    const bool wasActive = list->active();
    list->close();
    list->setSql(condition.trimmed().isEmpty() ? design : AddWhereCondition(design, condition));
    if (wasActive || m_initialised)
        list->open();
    clearChosen();
}

void TFramCapArt::FiltraCentri(const QString& condition) { setListCondition(CfCentriResp, m_centriSql, condition); }

void TFramCapArt::FiltraResponsabili(const QString& condition) { setListCondition(CfResponsabili, kManagersSql, condition); }

// Sets what the page by chapter offers as centres and managers: everything of the year and side,
// or just the assignments of one chapter, article and UEB. In the second case UEB and CODVOCE are
// read from the current row of CFUebCap, so the caller must have located the chosen UEB there
// first.
void TFramCapArt::centreListsFilter(bool forChapter, const QString& flag)
{
    QString condition = QStringLiteral("ESER = :FESER AND APP = :FAPP");
    QVariantHash params{{L("FESER"), Num(m_year)}, {L("FAPP"), RGApp->GetValue()}};
    if (forChapter) {
        condition += QStringLiteral(" AND CAP = :FCAP AND ART = :FART AND UEB = :FUEB AND FLCOPFPLUR = :FFLAG AND CODV = :FCODV");
        params.insert(L("FCAP"), Num(T(EdtCapImp2)));
        params.insert(L("FART"), Num(T(EdtArtImp2)));
        params.insert(L("FUEB"), F(CFUebCap, "UEB"));
        // A row without a flag is searched as "N", since an empty value would not match in the
        // comparison.
        params.insert(L("FFLAG"), flag.isEmpty() ? QStringLiteral("N") : flag);
        params.insert(L("FCODV"), F(CFUebCap, "CODVOCE"));
    }
    // the manager list reads the same rows, of the centre of the centre list's row
    for (TCVOraQuery* q : {CFCdRCap, CFRespCap}) {
        q->close();
        q->setFilterSql(condition);
        SetParams(q, params);
    }
    // The centres open first, because the manager list takes its parameters from their current
    // row.
    CFCdRCap->open();
    CFCdRCap->fetchAll();
    CFRespCap->open();
}

// --- the chosen chapter --------------------------------------------------------------------------

void TFramCapArt::clearChosen() { IdCapitolo->SetText(QString()); }

void TFramCapArt::setChosen(const QString& id)
{
    // The chapter query moves before the id is written, so callers can read description and UEB
    // 118 from its row straight afterwards. An empty id leaves the row where it is and empties the
    // choice.
    if (!id.trimmed().isEmpty())
        locateChapter(id);
    IdCapitolo->SetText(id.trimmed());
}

// Looks among the rows of the present base and filter only. Moving the row also moves the UEB
// lists, which have this query as master.
bool TFramCapArt::locateChapter(const QString& id) { return Locate(CfCapitoliPeg, L("IDCAPITOLO"), {id.trimmed()}); }

// Tells EdtCapImp2Exit that nothing changed: the id must be that of the current row, and chapter
// and article must be the typed ones. They are compared as text, so "0100" differs from "100" and
// leads to a new search.
bool TFramCapArt::chosenChapterMatches(const QString& cap, const QString& art) const
{
    if (!Filled(IdCapitolo) || F(CfCapitoliPeg, "IDCAPITOLO") != T(IdCapitolo))
        return false;
    return F(CfCapitoliPeg, "CAP") == cap && F(CfCapitoliPeg, "ART") == art;
}

bool TFramCapArt::uebChosen2() const { return !EdtUeb2->LookupValue().trimmed().isEmpty(); }

void TFramCapArt::ImpostaEsercizio(const QString& year)
{
    // The filter is renewed before the pages are emptied, and the enabling rules come last because
    // they read the emptied edits. Centre and manager of an act restriction stay, since
    // PulisciPagina passes over disabled controls.
    m_year = year.trimmed();
    yearSideFilter();
    clearChosen();
    PulisciPagina(0);
    PulisciPagina(1);
    AggiornaAbilitazioni();
}

bool TFramCapArt::NessunCapitoloPerCentro(const QString& centre, const QString& manager, bool showMessage)
{
    // Only the rows of the present filter are examined, and the current row does not move. True
    // means there is none, whether or not the message is shown.
    const bool none = !HasRow(CfCapitoliPeg, {L("APP"), L("NUMCDR"), L("CODRESP")}, {RGApp->GetValue(), centre, manager});
    if (none && showMessage)
        ShowMsgDlg(AppMessageCaption, tr("Attenzione! Nessun capitolo per il centro selezionato"), IconNone, BtnOk);
    return none;
}

bool TFramCapArt::NessunCapitoloPerCdr(const QString& assignment, bool showMessage)
{
    // The same test by CODCDR, the single code that stands for a centre together with its manager.
    const bool none = !HasRow(CfCapitoliPeg, {L("APP"), L("CODCDR")}, {RGApp->GetValue(), assignment});
    if (none && showMessage)
        ShowMsgDlg(AppMessageCaption, tr("Attenzione! Nessun capitolo per il centro e resposabile selezionati"), IconNone, BtnOk);
    return none;
}

void TFramCapArt::PulisciPagina(int page)
{
    // Emptying an edit runs its change handler, so one pass can also clear edits that depend on it
    // and the chosen chapter. Callers that want disabled controls emptied too enable them first.
    QWidget* w = PCCapitolo->widget(page);
    if (!w)
        return;
    // only what the user could change: disabled controls keep their values
    auto open = [](const QWidget* c) { return !c->isHidden() && !c->testAttribute(Qt::WA_Disabled); };
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!open(c))
            continue;
        if (auto* e = qobject_cast<TCVEdit*>(c))
            e->SetText(QString());
        else if (auto* combo = qobject_cast<TCVDBLookupCombo*>(c))
            combo->SetLookupValue(QString());
        else if (auto* label = qobject_cast<TCVLabel*>(c); label && label->property("Tag").toInt() == 1)
            label->SetCaption(QString());
    }
}

// --- enabling rules --------------------------------------------------------------------------------

void TFramCapArt::AggiornaAbilitazioni()
{
    // Controls open in the order of the route. On the page by centre, a valid centre opens the
    // manager, a valid manager opens chapter and article, and these two open the UEB. A code typed
    // but not yet validated opens nothing further. An imposed centre or manager closes its own
    // controls.
    const bool noCentre = !Filled(NumCdr);
    const bool noManager = !Filled(CodResp);
    if (ActivePage() == 0) {
        for (QWidget* w : {static_cast<QWidget*>(LKCDR1), static_cast<QWidget*>(EdtLkCentro1), static_cast<QWidget*>(EdtCdrImp1)})
            w->setEnabled(noCentre);
        const bool manager = FilledValid(EdtLkCentro1) && noManager;
        for (QWidget* w : {static_cast<QWidget*>(LKResp1), static_cast<QWidget*>(EdtLkRespons1), static_cast<QWidget*>(EdtRespImp1)})
            w->setEnabled(manager);
        const bool chapter = FilledValid(EdtLkRespons1);
        for (QWidget* w : {static_cast<QWidget*>(LKCapImp1), static_cast<QWidget*>(EdtCapImp1), static_cast<QWidget*>(EdtArtImp1)})
            w->setEnabled(chapter);
        EdtUeb1->setEnabled(FilledValid(EdtCapImp1) && FilledValid(EdtArtImp1));
    } else {
        // On this page the order is reversed: chapter and article are open at once, the UEB needs
        // both valid, the centre needs a UEB, and the manager needs a centre.
        const bool centre = noCentre && uebChosen2();
        for (QWidget* w : {static_cast<QWidget*>(LKCDR2), static_cast<QWidget*>(EdtLkCentro2), static_cast<QWidget*>(EdtCdrImp2)})
            w->setEnabled(centre);
        const bool manager = Filled(EdtLkCentro2) && noManager;
        for (QWidget* w : {static_cast<QWidget*>(LkResp2), static_cast<QWidget*>(EdtLkRespons2), static_cast<QWidget*>(EdtRespImp2)})
            w->setEnabled(manager);
        EdtUeb2->setEnabled(FilledValid(EdtCapImp2) && FilledValid(EdtArtImp2));
        for (QWidget* w : {static_cast<QWidget*>(EdtCapImp2), static_cast<QWidget*>(EdtArtImp2), static_cast<QWidget*>(LKCapImp2)})
            w->setEnabled(true);
    }
    // The act's centre and manager stay fixed on the page not shown too, so that clearing it or
    // placing a chapter keeps them.
    if (ActRestriction()) {
        // True when the page by chapter is shown, so the controls closed here are those of the
        // page by centre, and the other way round.
        const bool page0 = ActivePage() != 0;
        for (QWidget* w : page0 ? QList<QWidget*>{LKCDR1, EdtLkCentro1, EdtCdrImp1, LKResp1, EdtLkRespons1, EdtRespImp1}
                                : QList<QWidget*>{LKCDR2, EdtLkCentro2, EdtCdrImp2, LkResp2, EdtLkRespons2, EdtRespImp2})
            w->setEnabled(false);
    }
}

// --- page change -------------------------------------------------------------------------------------

void TFramCapArt::PCCapitoloChange()
{
    // The wait cursor is stacked by Qt and must be taken off once for each time it is set, so an
    // early return added between here and the end would leave it on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    yearSideFilter();
    clearChosen();
    // With an act restriction, centre and manager stay on both pages and only what follows from
    // the chapter is emptied. The labels for UEB 118 are cleared by hand because PulisciPagina
    // does not know them.
    if (ActRestriction()) {
        for (TCVEdit* e : {EdtCapImp1, EdtArtImp1, EdtCapImp2, EdtArtImp2})
            e->SetText(QString());
        EdtUeb1->SetLookupValue(QString());
        EdtUeb2->SetLookupValue(QString());
        EdtDesArtImp1->SetCaption(QString());
        EdtDesArtImp2->SetCaption(QString());
        lbUEB118_1->clear();
        lbUEB118_2->clear();
    } else {
        // every control of both pages may be cleared, whatever the page shown before enabled
        for (QWidget* w : {static_cast<QWidget*>(TSCdr), static_cast<QWidget*>(TSCapitolo)})
            for (QWidget* c : w->findChildren<QWidget*>())
                c->setEnabled(true);
        PulisciPagina(0);
        PulisciPagina(1);
        lbUEB118_1->clear();
        lbUEB118_2->clear();
        centreListsFilter(false, QString());
        // A centre list that carries an added condition goes back to its design text. The
        // comparison avoids reopening it when nothing was added.
        if (!CfCentriResp->sql().isEmpty() && CfCentriResp->sql() != m_centriSql) {
            CfCentriResp->close();
            CfCentriResp->setSql(m_centriSql);
            CfCentriResp->open();
        }
        CfResponsabili->setFilterSql(QString());
    }
    m_lastPage = ActivePage();
    AggiornaAbilitazioni();
    // The focus is moved only while the parent accepts input. On the page by centre it goes to the
    // chapter when an act has fixed the centre, because that edit is then disabled.
    if (parentWidget() == nullptr || parentWidget()->isEnabled()) {
        if (ActivePage() == 0)
            (EdtLkCentro1->isEnabled() ? EdtLkCentro1 : EdtCapImp1)->setFocus();
        else
            EdtCapImp2->setFocus();
    }
    QApplication::restoreOverrideCursor();
}

// Another side has other chapters, so both pages start again just as after a change of tab.
void TFramCapArt::RGAppChange() { PCCapitoloChange(); }

void TFramCapArt::NumCdrChange()
{
    if (!m_initialised)
        return;
    // A new centre from outside invalidates what either page shows. FiltraPerCentroResp blocks
    // this signal, because it has already emptied the pages itself.
    PulisciPagina(0);
    PulisciPagina(1);
}

// --- page by centre ------------------------------------------------------------------------------------

void TFramCapArt::EdtLkCentro1Change()
{
    const QString centre = T(EdtLkCentro1);
    // Moving the centre list makes the manager list follow, so the managers offered belong to the
    // typed centre.
    Locate(CfCentriResp, L("NUMCDR"), {centre});
    EdtCdrImp1->SetLookupValue(centre);
    EdtLkRespons1->SetText(QString());
    EdtRespImp1->SetLookupValue(QString());
    // PosizionaCapitolo sets m_placing to hold this back: it would reopen the chapter query at
    // each step, while a single filter at the end is enough.
    if (m_initialised && !m_placing)
        yearSideFilter();
}

void TFramCapArt::EdtLkCentro1Exit() { AggiornaAbilitazioni(); }

void TFramCapArt::EdtCdrImp1Change()
{
    // Edit and combo write to each other, and this comparison ends the exchange: typing 12 sets
    // the combo to 12, its change finds both equal and stops.
    if (T(EdtLkCentro1) != EdtCdrImp1->LookupValue())
        EdtLkCentro1->SetText(EdtCdrImp1->LookupValue());
}

void TFramCapArt::EdtCdrImp1CloseUp()
{
    // Validation must come first, because the manager's controls open only for a valid centre.
    EdtLkCentro1->Validate();
    AggiornaAbilitazioni();
}

void TFramCapArt::EdtLkRespons1Change()
{
    const QString manager = T(EdtLkRespons1);
    Locate(CfResponsabili, L("CODRESP"), {manager});
    EdtRespImp1->SetLookupValue(manager);
    // Until initialisation, only the combo and the list row are kept in step; the rest needs open
    // queries.
    if (!m_initialised)
        return;
    if (!m_placing)
        yearSideFilter();
    // The restriction also writes this edit while the page by chapter is shown, and must not drop
    // a choice made there.
    if (ActivePage() == 0)
        clearChosen();
    // Chapter, article and UEB were picked among those of the former manager, so they are emptied
    // with it.
    EdtCapImp1->SetText(QString());
    EdtArtImp1->SetText(QString());
    EdtUeb1->SetLookupValue(QString());
    EdtDesArtImp1->SetCaption(QString());
    lbUEB118_1->clear();
}

void TFramCapArt::EdtLkRespons1Enter()
{
    // A single manager leaves nothing to choose, so it is filled in on entering. A code already
    // typed is kept.
    if (CfResponsabili->active() && CfResponsabili->recordCount() == 1 && !Filled(EdtLkRespons1))
        EdtLkRespons1->SetText(F(CfResponsabili, "CODRESP"));
}

void TFramCapArt::EdtLkRespons1Exit() { AggiornaAbilitazioni(); }

void TFramCapArt::EdtRespImp1Change()
{
    if (T(EdtLkRespons1) != EdtRespImp1->LookupValue())
        EdtLkRespons1->SetText(EdtRespImp1->LookupValue());
}

void TFramCapArt::EdtRespImp1CloseUp()
{
    EdtLkRespons1->Validate();
    AggiornaAbilitazioni();
}

void TFramCapArt::EdtCapImp1Change() { EdtUeb1->SetLookupValue(QString()); }

void TFramCapArt::EdtArtImp1Change()
{
    EdtUeb1->SetLookupValue(QString());
    if (!Filled(EdtCapImp1))
        EdtDesArtImp1->SetCaption(QString());
}

// Leaving the chapter or the article edit of the page by centre: the chapter is looked for among
// those of the chosen centre and manager; a single UEB fixes it at once.
void TFramCapArt::EdtCapImp1Exit()
{
    const QString cap = T(EdtCapImp1);
    const QString art = T(EdtArtImp1);
    // With both empty there is nothing to search and the chapter filter stays as it is. The UEB is
    // emptied when the article was the edit left, unless a UEB is fixed.
    if (cap.isEmpty() && art.isEmpty()) {
        EdtDesArtImp1->SetCaption(QString());
        if (sender() == EdtArtImp1 && !Filled(EdtUebFisso))
            EdtUeb1->SetLookupValue(QString());
        AggiornaAbilitazioni();
        return;
    }
    if (FilledValid(EdtLkRespons1)) {
        const QString centre = T(EdtLkCentro1);
        const QString manager = T(EdtLkRespons1);
        const QString assignment = F(CfResponsabili, "CODCDR");
        // Remembered before the search, so that leaving the edit again without a change can keep a
        // UEB already chosen among several.
        const QString before = T(IdCapitolo);
        // The filter is narrowed before validating, so the edits are checked against the chapters
        // of this centre and manager.
        centreManagerFilter(centre, manager);
        EdtCapImp1->Validate();
        if (!art.isEmpty())
            EdtArtImp1->Validate();
        if (!cap.isEmpty() && !art.isEmpty()) {
            // Standing on the found row also moves CFUebCdr to the UEBs of this chapter, which the
            // lines below count.
            if (Locate(CfCapitoliPeg, L("ESER;APP;CODCDR;CAP;ART"), {Num(m_year), RGApp->GetValue(), assignment, cap, art})) {
                EdtDesArtImp1->SetCaption(F(CfCapitoliPeg, "DESANAGRCAP"));
                // With one UEB its id is chosen at once. With three, an earlier id such as 57 is
                // kept if it is among them; otherwise the choice is emptied and the user has to
                // pick a UEB.
                const bool keep = !before.isEmpty() && HasRow(CFUebCdr, {L("IDCAPITOLO")}, {before});
                if (CFUebCdr->recordCount() == 1) {
                    setChosen(F(CFUebCdr, "IDCAPITOLO"));
                    EdtUeb1->SetLookupValue(F(CFUebCdr, "DESUEB"));
                    lbUEB118_1->setText(F(CfCapitoliPeg, "UEB118"));
                } else if (keep) {
                    setChosen(before);
                } else {
                    clearChosen();
                    EdtUeb1->SetLookupValue(QString());
                }
            } else {
                clearChosen();
                EdtDesArtImp1->SetCaption(QString());
                EdtUeb1->SetLookupValue(QString());
            }
        }
    }
    AggiornaAbilitazioni();
}

// sender() is still the article edit within the shared code, which uses it to tell the two exits
// apart.
void TFramCapArt::EdtArtImp1Exit() { EdtCapImp1Exit(); }

void TFramCapArt::EdtUeb1CloseUp()
{
    // On this page the UEB row carries the chapter's id. setChosen moves the chapter query to it,
    // so description and UEB 118 are read after that call.
    if (Locate(CFUebCdr, L("DESUEB"), {EdtUeb1->LookupValue()})) {
        const QString id = F(CFUebCdr, "IDCAPITOLO");
        setChosen(id);
        EdtDesArtImp1->SetCaption(F(CfCapitoliPeg, "DESANAGRCAP"));
        lbUEB118_1->setText(F(CfCapitoliPeg, "UEB118"));
    }
    AggiornaAbilitazioni();
}

// --- page by chapter -------------------------------------------------------------------------------------

void TFramCapArt::EdtCapImp2Change()
{
    // PulisciPagina empties this edit too, but setting an already empty text emits no textChanged,
    // so the call does not come back here endlessly.
    if (!Filled(EdtCapImp2)) {
        if (ActivePage() == 1 && m_initialised)
            PulisciPagina(1);
        return;
    }
    // another chapter has other UEBs
    EdtUeb2->SetLookupValue(QString());
}

void TFramCapArt::EdtArtImp2Change()
{
    EdtUeb2->SetLookupValue(QString());
    if (!Filled(EdtCapImp2))
        EdtDesArtImp2->SetCaption(QString());
    AggiornaAbilitazioni();
}

// Leaving the chapter or the article edit of the page by chapter: the chapter query stands on the
// first row of that chapter and article, so that the UEB list offers its UEBs.
void TFramCapArt::EdtCapImp2Exit()
{
    const QString cap = T(EdtCapImp2);
    const QString art = T(EdtArtImp2);
    // One of the two alone fixes nothing, so everything that follows from them is emptied. Centre
    // and manager stay when an act imposes them.
    if (cap.isEmpty() || art.isEmpty()) {
        clearChosen();
        EdtUeb2->SetLookupValue(QString());
        EdtDesArtImp2->SetCaption(QString());
        if (!ActRestriction()) {
            EdtLkCentro2->SetText(QString());
            EdtLkRespons2->SetText(QString());
        }
        AggiornaAbilitazioni();
        return;
    }
    // Walking through the edits of a chapter already chosen must not disturb it: the steps below
    // would renew the filter and drop the choice.
    if (chosenChapterMatches(cap, art)) {
        AggiornaAbilitazioni();
        return;
    }
    // under an act restriction the base condition already holds the act's centre and manager
    yearSideFilter();
    // Validated only after the filter is renewed, so that they are checked against all chapters of
    // the year and side.
    EdtCapImp2->Validate();
    EdtArtImp2->Validate();
    if (Locate(CfCapitoliPeg, L("ESER;APP;CAP;ART"), {Num(m_year), RGApp->GetValue(), cap, art}))
        EdtDesArtImp2->SetCaption(F(CfCapitoliPeg, "DESANAGRCAP"));
    else
        EdtDesArtImp2->SetCaption(QString());
    // Chapter and article may still have several UEBs, so no chapter counts as chosen until the
    // later steps settle it.
    clearChosen();
    AggiornaAbilitazioni();
}

void TFramCapArt::EdtUeb2Enter()
{
    // When there is one UEB it is taken on entering. Setting the combo runs EdtUeb2Change, so the
    // lists of centres and managers are narrowed as after a choice by hand.
    if (CFUebCap->active() && CFUebCap->recordCount() == 1 && !uebChosen2()) {
        CFUebCap->first();
        EdtUeb2->SetLookupValue(F(CFUebCap, "DESUEB"));
    }
}

void TFramCapArt::EdtUeb2Change()
{
    const QString ueb = EdtUeb2->LookupValue();
    // The UEB list must stand on the chosen row before centreListsFilter reads its UEB, code and
    // flag. If it is not found, the lists open up to the whole year and side.
    const bool found = Locate(CFUebCap, L("DESUEB"), {ueb});
    if (!ActRestriction()) {
        EdtLkCentro2->SetText(QString());
        EdtLkRespons2->SetText(QString());
        centreListsFilter(found && Filled(EdtCapImp2) && Filled(EdtArtImp2), F(CFUebCap, "FLCOPFPLUR"));
    }
    // Called here as well, so that a UEB set by code has the same effect as one chosen by the
    // user.
    EdtUeb2CloseUp();
}

void TFramCapArt::EdtUeb2CloseUp()
{
    if (Locate(CFUebCap, L("DESUEB"), {EdtUeb2->LookupValue()})) {
        // without an act restriction the UEB list carries no id: the manager fixes the chapter
        setChosen(F(CFUebCap, "IDCAPITOLO"));
        if (Filled(IdCapitolo))
            lbUEB118_2->setText(F(CfCapitoliPeg, "UEB118"));
    } else if (ActRestriction()) {
        clearChosen();
    }
    // The description is read from the chapter row, which EdtCapImp2Exit or setChosen has placed;
    // without both codes that row would not relate to what is typed.
    if (Filled(EdtCapImp2) && Filled(EdtArtImp2))
        EdtDesArtImp2->SetCaption(F(CfCapitoliPeg, "DESANAGRCAP"));
    AggiornaAbilitazioni();
}

void TFramCapArt::EdtLkCentro2Change()
{
    const QString centre = T(EdtLkCentro2);
    // The manager list follows this row. The former manager is then emptied, and its handler drops
    // the chapter that manager had fixed.
    Locate(CFCdRCap, L("NUMCDR"), {centre});
    EdtCdrImp2->SetLookupValue(centre);
    EdtLkRespons2->SetText(QString());
    EdtRespImp2->SetLookupValue(QString());
    AggiornaAbilitazioni();
}

void TFramCapArt::EdtLkCentro2Enter()
{
    if (CFCdRCap->active() && CFCdRCap->recordCount() == 1 && !Filled(EdtLkCentro2))
        EdtLkCentro2->SetText(F(CFCdRCap, "NUMCDR"));
}

void TFramCapArt::EdtLkCentro2Exit() { AggiornaAbilitazioni(); }

void TFramCapArt::EdtCdrImp2Change()
{
    if (T(EdtLkCentro2) != EdtCdrImp2->LookupValue())
        EdtLkCentro2->SetText(EdtCdrImp2->LookupValue());
}

void TFramCapArt::EdtCdrImp2CloseUp()
{
    // Copies the choice into the edit before validating, so the result does not depend on which of
    // the combo's signals arrives first.
    EdtCdrImp2Change();
    EdtLkCentro2->Validate();
    AggiornaAbilitazioni();
}

void TFramCapArt::EdtLkRespons2Change()
{
    // Code that sets m_filling to false writes the manager combo itself, so even the copy to the
    // combo is left out here.
    if (!m_filling)
        return;
    const QString manager = T(EdtLkRespons2);
    EdtRespImp2->SetLookupValue(manager);
    // the manager fixes the chapter only once chapter, article and UEB are chosen on this page
    if (ActivePage() != 1 || ActRestriction())
        return;
    // The manager list is narrowed to chapter, article and UEB and follows the centre, so the
    // manager's row is one assignment and carries its chapter id. An unknown or emptied manager
    // takes the choice away again.
    if (!manager.isEmpty() && uebChosen2() && Locate(CFRespCap, L("CODRESP"), {manager})) {
        setChosen(F(CFRespCap, "IDCAPITOLO"));
        lbUEB118_2->setText(F(CfCapitoliPeg, "UEB118"));
    } else {
        clearChosen();
        lbUEB118_2->clear();
    }
}

void TFramCapArt::EdtLkRespons2Enter()
{
    if (CFRespCap->active() && CFRespCap->recordCount() == 1 && !Filled(EdtLkRespons2))
        EdtLkRespons2->SetText(F(CFRespCap, "CODRESP"));
}

void TFramCapArt::EdtRespImp2Change()
{
    if (T(EdtLkRespons2) != EdtRespImp2->LookupValue())
        EdtLkRespons2->SetText(EdtRespImp2->LookupValue());
}

void TFramCapArt::EdtRespImp2CloseUp()
{
    EdtRespImp2Change();
    // Under an act restriction the chapter comes from the UEB list, so a manager does not choose
    // one.
    if (!ActRestriction() && Locate(CFRespCap, L("CODRESP"), {EdtRespImp2->LookupValue()})) {
        setChosen(F(CFRespCap, "IDCAPITOLO"));
        lbUEB118_2->setText(F(CfCapitoliPeg, "UEB118"));
    }
    EdtLkRespons2->Validate();
    AggiornaAbilitazioni();
}

// --- act restriction -------------------------------------------------------------------------------------

void TFramCapArt::detachLists(bool detach)
{
    // Repeating the present state does nothing, so each disableControls is undone by exactly one
    // enableControls.
    if (detach == m_listsDetached)
        return;
    m_listsDetached = detach;
    for (TCVOraQuery* q : {CFCdRCap, CFRespCap, CfResponsabili, CfCentriResp})
        detach ? q->disableControls() : q->enableControls();
}

void TFramCapArt::showWarningNoChapter()
{
    ShowMsgDlg(tr("Ricerca Capitolo"),
               tr("Non esistono capitoli assegnati al centro di responsabilità e responsabile agganciati all'atto scelto."), IconWarning,
               BtnOk);
}

void TFramCapArt::FiltraPerCentroResp(const QString& centre, const QString& manager)
{
    // The lists are attached again first, whatever an earlier call left, so that the changes below
    // reach the controls.
    detachLists(false);
    const QString c = centre.trimmed();
    const QString m = manager.trimmed();
    const bool both = !c.isEmpty() && !m.isEmpty();
    if (both) {
        // A former restriction may have left centre and manager disabled, and PulisciPagina would
        // pass over them.
        for (QWidget* w : {static_cast<QWidget*>(TSCdr), static_cast<QWidget*>(TSCapitolo)})
            for (QWidget* x : w->findChildren<QWidget*>())
                x->setEnabled(true);
        PulisciPagina(0);
        PulisciPagina(1);
        // The names start with B because the chapter filter binds its own year, side, centre and
        // manager under names starting with F, and both sets are in the same query. The one set of
        // values below serves three queries; names a query lacks are skipped.
        const QString condition = QStringLiteral("NUMCDR = :BNUMCDR AND CODRESP = :BCODRESP AND APP = :BAPP AND ESER = :BESER");
        const QVariantHash params{{L("BNUMCDR"), Num(c)}, {L("BCODRESP"), m}, {L("BAPP"), RGApp->GetValue()}, {L("BESER"), Num(m_year)}};
        setBase(condition, params);
        CFCdRCap->close();
        CFCdRCap->setFilterSql(condition);
        SetParams(CFCdRCap, params);
        CFCdRCap->open();
        CfCentriResp->close();
        CfCentriResp->setSql(AddWhereCondition(m_centriSql, QStringLiteral("NUMCDR = :BNUMCDR AND CODRESP = :BCODRESP")));
        SetParams(CfCentriResp, params);
        CfCentriResp->open();
        // with the act's centre and manager every UEB of the chapter is one chapter: it carries its id
        CFUebCap->close();
        CFUebCap->setSql(QStringLiteral("SELECT DISTINCT IDCAPITOLO, UEB, FLCOPFPLUR, CODV AS CODVOCE, DESUEB FROM ") + kChapterView +
                         QStringLiteral(" WHERE CAP = :CAP AND ART = :ART AND APP = :APP AND ESER = :ESER AND NUMCDR = :BNUMCDR "
                                        "AND CODRESP = :BCODRESP ORDER BY UEB, CODVOCE"));
        SetParams(CFUebCap, params);
        CFUebCap->open();
    } else {
        // Each list gets its design text back, undoing what the other branch replaced;
        // centreListsFilter below puts the year and side condition on again.
        setBase(QString(), {});
        CFCdRCap->close();
        CFCdRCap->setFilterSql(QString());
        CFCdRCap->open();
        CfCentriResp->close();
        CfCentriResp->setSql(m_centriSql);
        CfCentriResp->open();
        CFUebCap->close();
        CFUebCap->setSql(m_uebCapSql);
        CFUebCap->open();
    }
    CFRespCap->setFilterSql(QString());
    CfResponsabili->setFilterSql(QString());
    {
        // the pages were cleared above; the restriction's own change must not clear them again
        const QSignalBlocker a(NumCdr);
        // one value alone restricts nothing
        NumCdr->SetText(both ? c : QString());
        CodResp->SetText(both ? m : QString());
    }
    if (!both) {
        centreListsFilter(false, QString());
        AggiornaAbilitazioni();
        return;
    }
    if (!CFRespCap->active())
        CFRespCap->open();
    // If either list is empty, the act's centre and manager have no chapter this year on this
    // side: the centre edits are emptied and a message is shown, but the restriction stays in
    // force.
    if (!CFCdRCap->isEmpty() && !CFRespCap->isEmpty()) {
        // The centre goes first, because its change handler empties the manager. The same order
        // holds for the page by chapter below.
        EdtLkCentro1->SetText(c);
        EdtLkRespons1->SetText(m);
        {
            // the page by chapter shows the act's centre and manager without fixing a chapter
            const bool filling = m_filling;
            m_filling = false;
            EdtLkCentro2->SetText(c);
            EdtLkRespons2->SetText(m);
            // The combo has to be set directly, since the manager's handler returns at once while
            // m_filling is false.
            EdtRespImp2->SetLookupValue(m);
            m_filling = filling;
        }
        // Validation by code stands in for leaving the edits: the chapter opens only when the
        // manager counts as valid.
        EdtLkCentro1->Validate();
        EdtLkRespons1->Validate();
    } else {
        for (TCVEdit* e : {EdtLkCentro1, EdtLkCentro2})
            e->SetText(QString());
        EdtCdrImp1->SetLookupValue(QString());
        EdtCdrImp2->SetLookupValue(QString());
        showWarningNoChapter();
    }
    // The centre and manager lists stay detached until the next call of this method, which
    // attaches them again at its start.
    detachLists(true);
    AggiornaAbilitazioni();
}

// --- placing a chapter -------------------------------------------------------------------------------------

void TFramCapArt::PosizionaCapitolo(const QString& id)
{
    // An id outside the present base and filter counts as not found: both pages are emptied and no
    // chapter is chosen.
    if (!locateChapter(id)) {
        clearChosen();
        PulisciPagina(0);
        PulisciPagina(1);
        AggiornaAbilitazioni();
        return;
    }
    // All values are copied now, because the handlers triggered below may reopen the query or move
    // its row.
    const QString cap = F(CfCapitoliPeg, "CAP");
    const QString art = F(CfCapitoliPeg, "ART");
    const QString desUeb = F(CfCapitoliPeg, "DESUEB");
    const QString centre = F(CfCapitoliPeg, "NUMCDR");
    const QString manager = F(CfCapitoliPeg, "CODRESP");
    const QString assignment = F(CfCapitoliPeg, "CODCDR");
    const QString description = F(CfCapitoliPeg, "DESANAGRCAP");
    const QString ueb118 = F(CfCapitoliPeg, "UEB118");
    IdCapitolo->SetText(id.trimmed());
    if (ActivePage() == 1) {
        m_filling = false;
        EdtCapImp2->SetText(cap);
        EdtArtImp2->SetText(art);
        // The query is put back on the chapter after steps that could move it, since the UEB list
        // read below depends on its row.
        locateChapter(id);
        EdtDesArtImp2->SetCaption(description);
        EdtCapImp2->Validate();
        EdtArtImp2->Validate();
        locateChapter(id);
        // Emptied first, so the next assignment goes from no UEB to this one and its handler runs.
        EdtUeb2->SetLookupValue(QString());
        if (!ActRestriction()) {
            // the UEB change empties centre and manager and narrows their lists to this chapter
            EdtUeb2->SetLookupValue(desUeb);
            // Setting the combo passes the centre on to the edit, whose handler moves the centre
            // list and so brings the matching managers. The manager's row is then found by the
            // chapter's id.
            if (Locate(CFCdRCap, L("IDCAPITOLO"), {id.trimmed()}))
                EdtCdrImp2->SetLookupValue(centre);
            Locate(CFRespCap, L("IDCAPITOLO"), {id.trimmed()});
            EdtRespImp2->SetLookupValue(F(CFRespCap, "CODRESP"));
        } else {
            EdtUeb2->SetLookupValue(desUeb);
        }
        m_filling = true;
        // The UEB handler has emptied the id on the way, because without a restriction its list
        // carries none, so the choice is written again at the end.
        setChosen(id);
        lbUEB118_2->setText(ueb118);
    } else {
        // the chapter list is narrowed to the centre and manager once, below
        m_placing = true;
        if (!ActRestriction()) {
            // Combos are filled rather than edits: their change handlers copy the codes over.
            // Centre comes before manager, since the centre's handler empties the manager.
            Locate(CfCentriResp, L("NUMCDR"), {centre});
            EdtCdrImp1->SetLookupValue(centre);
            Locate(CfResponsabili, L("CODCDR"), {assignment});
            EdtRespImp1->SetLookupValue(manager);
            EdtLkCentro1->Validate();
            EdtLkRespons1->Validate();
        }
        m_placing = false;
        // Reopening loses the row, hence the search right after it. Chapter and article can then
        // be validated among those of this centre and manager.
        centreManagerFilter(centre, manager);
        locateChapter(id);
        EdtCapImp1->SetText(cap);
        EdtArtImp1->SetText(art);
        EdtCapImp1->Validate();
        EdtArtImp1->Validate();
        locateChapter(id);
        // Written a second time because the manager's handler drops the chosen chapter on this
        // page. The UEB also comes late: changing chapter or article empties it.
        IdCapitolo->SetText(id.trimmed());
        EdtDesArtImp1->SetCaption(description);
        EdtUeb1->SetLookupValue(desUeb);
        lbUEB118_1->setText(ueb118);
    }
    AggiornaAbilitazioni();
}

// --- getters ---------------------------------------------------------------------------------------------

QString TFramCapArt::GetCodCdr() const { return F(ActivePage() == 0 ? CfResponsabili : CFRespCap, "CODCDR"); }
// The getters read the page shown and do not test whether the value was validated or a chapter
// chosen; CapitoloValido does that.
QString TFramCapArt::GetNumCdr() const { return T(ActivePage() == 0 ? EdtLkCentro1 : EdtLkCentro2); }
QString TFramCapArt::GetCodResp() const { return T(ActivePage() == 0 ? EdtLkRespons1 : EdtLkRespons2); }
QString TFramCapArt::GetCap() const { return T(ActivePage() == 0 ? EdtCapImp1 : EdtCapImp2); }
// Writes the text only. The change handler empties the UEB, and no chapter is chosen until a later
// step such as PosizionaCapitolo.
void TFramCapArt::SetCap(const QString& value) { (ActivePage() == 0 ? EdtCapImp1 : EdtCapImp2)->SetText(value); }
QString TFramCapArt::GetArt() const { return T(ActivePage() == 0 ? EdtArtImp1 : EdtArtImp2); }
void TFramCapArt::SetArt(const QString& value) { (ActivePage() == 0 ? EdtArtImp1 : EdtArtImp2)->SetText(value); }
QString TFramCapArt::GetDesArt() const { return (ActivePage() == 0 ? EdtDesArtImp1 : EdtDesArtImp2)->GetCaption(); }

// --- look-ups --------------------------------------------------------------------------------------------

void TFramCapArt::LKCDR1Click()
{
    table::TPar p;
    p.AddParam(L("EdtLkCentro1"), L("NUMCDR"), T(EdtLkCentro1), L("OUT"));
    // The handler is called directly because choosing the code already in the edit emits no
    // change, and the dependent controls should start again all the same.
    if (table::ShowLookUp(this, p, DSCentriResp, table::LastLookUpCaption(), table::LastLookUpUser()))
        EdtLkCentro1Change();
    AggiornaAbilitazioni();
}

void TFramCapArt::LKResp1Click()
{
    table::TPar p;
    p.AddParam(L("EdtLkRespons1"), L("CODRESP"), T(EdtLkRespons1), L("OUT"));
    if (table::ShowLookUp(this, p, DSResponsabili, table::LastLookUpCaption(), table::LastLookUpUser()))
        EdtLkRespons1Change();
    AggiornaAbilitazioni();
}

void TFramCapArt::LKCapImp1Click()
{
    // When centre and manager are given but hold no chapter, the message replaces a look-up that
    // would be empty.
    if (Filled(EdtLkCentro1) && Filled(EdtLkRespons1) && NessunCapitoloPerCentro(T(EdtLkCentro1), T(EdtLkRespons1), true))
        return;
    table::TPar p;
    // The IN entries restrict the look-up to side, year, centre and manager. The OUT entries name
    // the controls that receive the result, among them the hidden IdCapitolo, which tells exactly
    // which of several rows with the same chapter and article was picked.
    p.AddParam(QString(), L("APP"), RGApp->GetValue(), L("IN"), true);
    p.AddParam(QString(), L("ESER"), m_year, L("IN"));
    p.AddParam(QString(), L("NUMCDR"), T(EdtLkCentro1), L("IN"), true);
    p.AddParam(QString(), L("CODRESP"), T(EdtLkRespons1), L("IN"), true);
    p.AddParam(L("EdtCapImp1"), L("CAP"), QString(), L("OUT"));
    p.AddParam(L("EdtArtImp1"), L("ART"), QString(), L("OUT"));
    p.AddParam(L("IdCapitolo"), L("IDCAPITOLO"), QString(), L("OUT"));
    if (table::ShowLookUp(this, p, DSCapitoliPeg, table::LastLookUpCaption(), table::LastLookUpUser()) && Filled(IdCapitolo)) {
        // The chapter row is placed before description, UEB and UEB 118 are read from it. The UEB
        // is set after chapter and article, whose changes empty it.
        locateChapter(T(IdCapitolo));
        EdtDesArtImp1->SetCaption(F(CfCapitoliPeg, "DESANAGRCAP"));
        EdtUeb1->SetLookupValue(F(CfCapitoliPeg, "DESUEB"));
        lbUEB118_1->setText(F(CfCapitoliPeg, "UEB118"));
        EdtCapImp1->Validate();
        EdtArtImp1->Validate();
    }
    AggiornaAbilitazioni();
}

void TFramCapArt::LKCapImp2Click()
{
    if (ActRestriction() && NessunCapitoloPerCentro(T(NumCdr), T(CodResp), true))
        return;
    // Drops a narrowing left by the other page, so the look-up offers all chapters of the year and
    // side within the base condition.
    yearSideFilter();
    table::TPar p;
    p.AddParam(QString(), L("APP"), RGApp->GetValue(), L("IN"), true);
    p.AddParam(QString(), L("ESER"), m_year, L("IN"));
    if (ActRestriction()) {
        p.AddParam(QString(), L("NUMCDR"), T(NumCdr), L("IN"), true);
        p.AddParam(QString(), L("CODRESP"), T(CodResp), L("IN"), true);
    }
    p.AddParam(L("EdtCapImp2"), L("CAP"), QString(), L("OUT"));
    p.AddParam(L("EdtArtImp2"), L("ART"), QString(), L("OUT"));
    p.AddParam(L("IdCapitolo"), L("IDCAPITOLO"), QString(), L("OUT"));
    // The id alone is enough: PosizionaCapitolo fills the rest of the page from its row, so
    // chapter, article, UEB, centre and manager agree.
    if (table::ShowLookUp(this, p, DSCapitoliPeg, table::LastLookUpCaption(), table::LastLookUpUser()) && Filled(IdCapitolo))
        PosizionaCapitolo(T(IdCapitolo));
    AggiornaAbilitazioni();
}

void TFramCapArt::LKCDR2Click()
{
    // The list is already narrowed to chapter and UEB by centreListsFilter once a UEB is chosen;
    // year and side are given as restrictions besides.
    table::TPar p;
    p.AddParam(QString(), L("ESER"), m_year, L("IN"));
    p.AddParam(QString(), L("APP"), RGApp->GetValue(), L("IN"));
    p.AddParam(L("EdtLkCentro2"), L("NUMCDR"), T(EdtLkCentro2), L("OUT"));
    if (table::ShowLookUp(this, p, DSCdRCap, table::LastLookUpCaption(), table::LastLookUpUser()))
        EdtLkCentro2Change();
    AggiornaAbilitazioni();
}

void TFramCapArt::LkResp2Click()
{
    table::TPar p;
    p.AddParam(QString(), L("ESER"), m_year, L("IN"));
    p.AddParam(QString(), L("APP"), RGApp->GetValue(), L("IN"));
    // The centre is a restriction here and not a result, so only its managers are offered.
    p.AddParam(L("EdtLkCentro2"), L("NUMCDR"), T(EdtLkCentro2), L("IN"));
    p.AddParam(L("EdtLkRespons2"), L("CODRESP"), T(EdtLkRespons2), L("OUT"));
    // Runs the handler even if the code is unchanged, because choosing the manager is what fixes
    // the chapter on this page.
    if (table::ShowLookUp(this, p, DSRespCap, table::LastLookUpCaption(), table::LastLookUpUser()))
        EdtLkRespons2Change();
    AggiornaAbilitazioni();
}

} // namespace corvan::budget
