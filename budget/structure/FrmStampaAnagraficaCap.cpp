/*
 * Turns a chapter/article range, or a debit or credit ledger/account range, into the query and the
 * report template of the chapter register print. ShowForm builds the form, and Open then loads the
 * shared data sets and stops if one of them has no rows. Reset derives the enabled controls,
 * default bounds and descriptions from the two radio groups, so it has to run after their state
 * changes. PrintData and TemplateFile read the same groups again at print time, and the edits hold
 * the bounds in between.
 */
#include "budget/structure/FrmStampaAnagraficaCap.h"

#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "core/table/DataSetHelpers.h"
#include "base/MsgDlg.h"
#include "core/controls/Captions.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVStatusBar.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/table/FrmLookUp.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace corvan::budget {

namespace {

QString L(const char* s) { return QString::fromLatin1(s); }

// The texts are compared as the print pads them: zeros on the left up to the width, a longer text
// kept whole.
QString Padded(const QString& text, int width) { return text.trimmed().rightJustified(width, QLatin1Char('0')); }


// The orderings of each search kind: by code, by description.
const char* const kOrders[3][2] = {{"APP, CAP, ART, MASTRODARE, MASTROAVERE", "APP, DESANAGRCAP, DESDARE, DESAVERE"},
                                   {"IDDARE, APP, CAP, ART", "APP, DESDARE, DESANAGRCAP"},
                                   {"IDAVERE, APP, CAP, ART", "APP, DESAVERE, DESANAGRCAP"}};

} // namespace

TFormStampaAnagraficaCap::TFormStampaAnagraficaCap(TDMPEG* peg, QWidget* parent)
    : TFormStampaBase(parent), m_peg(peg), m_tabBase(TDMTabBase::Acquire())
{
    setObjectName(QStringLiteral("FormStampaAnagraficaCap"));
    auto* root = qobject_cast<QVBoxLayout*>(layout());
    // Button ids are the positions in the caption list, and SearchKind and RegisterSide take their
    // meaning from them. Swapping the two "Mastro/Conto" captions, for instance, would print the
    // credit ledger under the debit caption.
    auto radios = [&](const char* name, const char* title, std::initializer_list<const char*> items, QButtonGroup*& group) {
        auto* box = TrCaption(new QGroupBox(this), title, tr);
        box->setObjectName(L(name));
        auto* h = new QHBoxLayout(box);
        group = new QButtonGroup(box);
        int id = 0;
        for (const char* item : items) {
            auto* b = TrCaption(new QRadioButton(box), item, tr);
            b->setObjectName(L(name) + QString::number(id));
            h->addWidget(b);
            group->addButton(b, id++);
        }
        group->button(0)->setChecked(true);
        return box;
    };
    RGScelta = radios("RGScelta", QT_TR_NOOP(" Ricerca per "), {QT_TR_NOOP("Capitolo/Articolo"), QT_TR_NOOP("Mastro/Conto Dare"),
                                                                 QT_TR_NOOP("Mastro/Conto Avere")},
                      m_kinds);
    RGAppRegistro = radios("RGApp", QT_TR_NOOP(" Appartenenza "), {QT_TR_NOOP("Entrata"), QT_TR_NOOP("Spesa"), QT_TR_NOOP("Entrambe")}, m_sides);
    auto edit = [&](QWidget* box, const char* name, const QString& pattern, int length) {
        auto* e = new controls::TCVEdit(box);
        e->setObjectName(L(name));
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
        e->setMaxLength(length);
        e->SetMandatory(true);
        return e;
    };
    // Builds one range box, start on row 0 and end on row 1, and stores its controls in the
    // chapter or the ledger members. The object names are more than labels: LookUpRange uses them
    // to name the controls of the look-up.
    auto range = [&](const char* title, QGroupBox*& box, bool ledger) {
        box = TrCaption(new QGroupBox(this), title, tr);
        auto* g = new QGridLayout(box);
        // Only ledger codes may hold letters. The lower limit of zero lets a field be emptied, and
        // PrintData reads an empty chapter or article as 0.
        const QString first = ledger ? L("[A-Za-z0-9]{0,4}") : L("[0-9]{0,9}");
        const QString second = ledger ? L("[0-9]{0,4}") : L("[0-9]{0,3}");
        controls::TCVEdit* a = edit(box, ledger ? "EdtMastroInizio" : "EdtCapInizio", first, ledger ? 4 : 9);
        controls::TCVEdit* b = edit(box, ledger ? "EdtContoInizio" : "EdtArtInizio", second, ledger ? 4 : 3);
        controls::TCVEdit* c = edit(box, ledger ? "EdtMastroFine" : "EdtCapFine", first, ledger ? 4 : 9);
        controls::TCVEdit* d = edit(box, ledger ? "EdtContoFine" : "EdtArtFine", second, ledger ? 4 : 3);
        auto* la = new QLabel(box);
        la->setObjectName(ledger ? L("LblDesContoInizio") : L("LblDesCapInizio"));
        auto* lb = new QLabel(box);
        lb->setObjectName(ledger ? L("LblDesContoFine") : L("LblDesCapFine"));
        QPushButton* from = LookUpLink(box, ledger ? "LblDaMastro" : "LblDaCap", QT_TR_NOOP("Da"), tr);
        QPushButton* to = LookUpLink(box, ledger ? "LblAMastro" : "LblACap", QT_TR_NOOP("A"), tr);
        connect(from, &QPushButton::clicked, this, [this, ledger] { LookUpRange(ledger, false); });
        connect(to, &QPushButton::clicked, this, [this, ledger] { LookUpRange(ledger, true); });
        RangeLinks << from << to;
        g->addWidget(from, 0, 0);
        g->addWidget(a, 0, 1);
        g->addWidget(b, 0, 2);
        g->addWidget(la, 0, 3);
        g->addWidget(to, 1, 0);
        g->addWidget(c, 1, 1);
        g->addWidget(d, 1, 2);
        g->addWidget(lb, 1, 3);
        g->setColumnStretch(3, 1);
        if (ledger) {
            EdtMastroInizio = a, EdtContoInizio = b, EdtMastroFine = c, EdtContoFine = d;
            LblDesContoInizio = la, LblDesContoFine = lb;
            // textEdited comes from typing, not from setText, so writing the capitals back does
            // not call this handler again. PrintData compares ledger codes as text, where case can
            // matter.
            for (controls::TCVEdit* e : {a, c})
                connect(e, &QLineEdit::textEdited, e, [e] { e->setText(e->text().toUpper()); });
        } else {
            EdtCapInizio = a, EdtArtInizio = b, EdtCapFine = c, EdtArtFine = d;
            LblDesCapInizio = la, LblDesCapFine = lb;
        }
    };
    // The chapter box has to be built first: each call appends its two links, and Reset counts on
    // 0 and 1 being the chapter's and 2 and 3 the ledger's.
    range(QT_TR_NOOP(" Capitolo/Articolo "), GBCapitolo, false);
    range(QT_TR_NOOP(" Mastro/Conto "), GBMastro, true);
    GBMastro->setObjectName(QStringLiteral("GBMastro"));
    root->insertWidget(0, RGScelta);
    root->insertWidget(1, RGAppRegistro);
    root->insertWidget(2, GBCapitolo);
    root->insertWidget(3, GBMastro);
    // No column is given because the columns also depend on the search kind. PrintData takes them
    // from kOrders by the combo's index, so these entries must stay in the order code,
    // description.
    AddOrdering(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "Codice Cap./Mastro"), QString());
    AddOrdering(QT_TRANSLATE_NOOP("corvan::budget::TFormStampaBase", "Descrizione Cap./Mastro"), QString());

    m_print = new TCVOraQuery(BudgetSession(), QString(), this);
    m_print->setObjectName(QStringLiteral("DSAnagraficaCapitoli"));
    // idClicked follows a user's click, not setChecked, which is why the methods that set a button
    // from code call Reset themselves.
    connect(m_kinds, &QButtonGroup::idClicked, this, [this] { Reset(); });
    connect(m_sides, &QButtonGroup::idClicked, this, [this] { Reset(); });
    // Drops the earlier connections from this button to this form, so that a click runs
    // AbbandonaRegistro alone.
    BtnAbbandona->disconnect(this);
    connect(BtnAbbandona, &QPushButton::clicked, this, [this] { AbbandonaRegistro(); });
}

TFormStampaAnagraficaCap::~TFormStampaAnagraficaCap()
{
    m_print->close();
    TDMTabBase::Release();
}

void TFormStampaAnagraficaCap::ShowForm(TDMPEG* peg, const QString& caption, const QString& user)
{
    TFormStampaAnagraficaCap form(peg);
    form.Setup(caption, user);
    if (form.Open())
        form.exec();
}

// Must succeed before the form is used, since Reset reads the first and last rows of these sets.
// Sets already open are left as they are. All four need rows: with revenue chapters but no
// expenditure ones the message appears and the result is false.
bool TFormStampaAnagraficaCap::Open()
{
    TCVOraQuery* chart = m_tabBase->CfContiContabEc;
    for (TCVOraQuery* q : {m_peg->CfAnagraficaCapE, m_peg->CfAnagraficaCapS, m_peg->CfAnagraficaCapitoli, chart})
        if (!q->active())
            q->open();
    if (m_peg->CfAnagraficaCapE->isEmpty() || m_peg->CfAnagraficaCapS->isEmpty() || m_peg->CfAnagraficaCapitoli->isEmpty()
        || chart->isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati non trovati"), IconWarning, BtnOk | BtnDettagli);
        return false;
    }
    Reset();
    return true;
}

// checkedId is -1 when no button is checked. That counts as chapter/article, so the result stays
// within 0 to 2 and can index kOrders.
int TFormStampaAnagraficaCap::SearchKind() const { return qMax(0, m_kinds->checkedId()); }

void TFormStampaAnagraficaCap::SetSearchKind(int kind)
{
    m_kinds->button(qBound(0, kind, 2))->setChecked(true);
    Reset();
}

QString TFormStampaAnagraficaCap::RegisterSide() const
{
    const int id = m_sides->checkedId();
    return id == 0 ? L("E") : id == 1 ? L("S") : QString();
}

void TFormStampaAnagraficaCap::SetRegisterSide(const QString& side)
{
    m_sides->button(side == QLatin1String("E") ? 0 : side == QLatin1String("S") ? 1 : 2)->setChecked(true);
    Reset();
}

// Throws away typed bounds and the chosen ordering. The range in use gets the codes and
// descriptions of real first and last rows; the other one gets the widest bounds and "tutti", and
// so does the chapter range when both sides are chosen.
void TFormStampaAnagraficaCap::Reset()
{
    const int kind = SearchKind();
    const QString side = RegisterSide();
    RGAppRegistro->setEnabled(kind == 0);
    // Chapter and article can be typed for a single side only. With "Entrambe" the edits are
    // locked, but their two links stay enabled and can still narrow the range.
    const bool chapters = kind == 0 && !side.isEmpty();
    for (QWidget* w : {EdtCapInizio, EdtCapFine, EdtArtInizio, EdtArtFine})
        w->setEnabled(chapters);
    RangeLinks.at(0)->setEnabled(kind == 0);
    RangeLinks.at(1)->setEnabled(kind == 0);
    for (QWidget* w : {EdtMastroInizio, EdtMastroFine, EdtContoInizio, EdtContoFine})
        w->setEnabled(kind != 0);
    RangeLinks.at(2)->setEnabled(kind != 0);
    RangeLinks.at(3)->setEnabled(kind != 0);
    CBOrdinamento->setCurrentIndex(0);
    auto all = [this](bool ledger) {
        (ledger ? EdtMastroInizio : EdtCapInizio)->SetText(ledger ? L("0000") : L("00000000"));
        (ledger ? EdtContoInizio : EdtArtInizio)->SetText(ledger ? L("0000") : L("000"));
        (ledger ? EdtMastroFine : EdtCapFine)->SetText(ledger ? L("9999") : L("99999999"));
        (ledger ? EdtContoFine : EdtArtFine)->SetText(ledger ? L("9999") : L("999"));
        (ledger ? LblDesContoInizio : LblDesCapInizio)->setText(tr("tutti"));
        (ledger ? LblDesContoFine : LblDesCapFine)->setText(tr("tutti"));
    };
    // Takes the bounds from the first or last row in the set's current order, which also moves the
    // cursor of that shared set. The description is cut at the first U+2021, or kept whole if it
    // has none.
    auto edge = [](TDataSet* ds, bool last, controls::TCVEdit* a, const char* fa, controls::TCVEdit* b, const char* fb, QLabel* l,
                   const char* fl) {
        last ? ds->last() : ds->first();
        a->SetText(table::Field(ds, fa));
        b->SetText(table::Field(ds, fb));
        l->setText(table::Field(ds, fl).section(QChar(0x2021), 0, 0));
    };
    if (kind == 0) {
        if (side.isEmpty()) {
            all(false);
        } else {
            TDataSet* rows = side == QLatin1String("E") ? static_cast<TDataSet*>(m_peg->CfAnagraficaCapE) : m_peg->CfAnagraficaCapS;
            edge(rows, false, EdtCapInizio, "CAP", EdtArtInizio, "ART", LblDesCapInizio, "DESANAGRCAP");
            edge(rows, true, EdtCapFine, "CAP", EdtArtFine, "ART", LblDesCapFine, "DESANAGRCAP");
        }
        all(true);
        GBMastro->setTitle(tr(" Mastro/Conto "));
    } else {
        TDataSet* chart = m_tabBase->CfContiContabEc;
        edge(chart, false, EdtMastroInizio, "MASTRO", EdtContoInizio, "CONTO", LblDesContoInizio, "DESCONTO");
        edge(chart, true, EdtMastroFine, "MASTRO", EdtContoFine, "CONTO", LblDesContoFine, "DESCONTO");
        all(false);
        GBMastro->setTitle(kind == 1 ? tr(" Mastro/Conto Dare ") : tr(" Mastro/Conto Avere "));
    }
}

// Reset comes last because it reads both groups; checking the buttons from code refreshes nothing
// by itself.
void TFormStampaAnagraficaCap::AbbandonaRegistro()
{
    CBOrdinamento->setCurrentIndex(0);
    m_kinds->button(0)->setChecked(true);
    m_sides->button(0)->setChecked(true);
    Reset();
}

// Each OUT entry pairs a control's object name with a field of the looked-up set. The description
// label is listed with the two codes so that all three come from the same row.
bool TFormStampaAnagraficaCap::LookUpRange(bool ledger, bool end)
{
    table::TPar par;
    if (ledger) {
        par.AddParam((end ? EdtMastroFine : EdtMastroInizio)->objectName(), L("MASTRO"), QString(), L("OUT"));
        par.AddParam((end ? EdtContoFine : EdtContoInizio)->objectName(), L("CONTO"), QString(), L("OUT"));
        par.AddParam((end ? LblDesContoFine : LblDesContoInizio)->objectName(), L("DESCONTO"), QString(), L("OUT"));
        return table::ShowLookUp(this, par, m_tabBase->DSContiContabEc, windowTitle(), table::LastLookUpUser());
    }
    // With "Entrambe" the side is empty, so the start searches "E" and the end "S"; with "Spesa"
    // both search "S".
    const QString side = RegisterSide();
    // "Da" looks among expenditure only for "Spesa", "A" among revenue only for "Entrata"
    const QString looked = end ? (side == QLatin1String("E") ? L("E") : L("S")) : (side == QLatin1String("S") ? L("S") : L("E"));
    par.AddParam(QString(), L("APP"), looked, L("IN"), true);
    par.AddParam((end ? EdtCapFine : EdtCapInizio)->objectName(), L("CAP"), QString(), L("OUT"));
    par.AddParam((end ? EdtArtFine : EdtArtInizio)->objectName(), L("ART"), QString(), L("OUT"));
    par.AddParam((end ? LblDesCapFine : LblDesCapInizio)->objectName(), L("DESANAGRCAP"), QString(), L("OUT"));
    return table::ShowLookUp(this, par, m_peg->DSAnagraficaCapitoli, windowTitle(), table::LastLookUpUser());
}

TDataSet* TFormStampaAnagraficaCap::PrintData()
{
    const int kind = SearchKind();
    const QString side = RegisterSide();
    // the side bounds: "Entrambe" (and a ledger print after it) runs from revenue to expenditure
    const QString fromSide = side == QLatin1String("S") ? L("S") : L("E");
    const QString toSide = side == QLatin1String("E") ? L("E") : L("S");
    // In the chapter search, side, chapter and article act as one ordered key. With E/100/2 as the
    // start, E/100/1 is out, E/100/2 and E/101/0 are in, and so is every S row. Across both sides
    // the start therefore limits the E rows and the end the S rows.
    QString where;
    if (kind == 0) {
        // side, chapter and article compared as numbers, whatever their length
        where = L("(g.APP > :S1 OR (g.APP = :S1 AND (g.CAP > :C1 OR (g.CAP = :C1 AND g.ART >= :A1)))) "
                  "AND (g.APP < :S2 OR (g.APP = :S2 AND (g.CAP < :C2 OR (g.CAP = :C2 AND g.ART <= :A2))))");
    } else {
        // The ledger search compares one text id: side letter, ledger, account. The side group is
        // disabled in this mode but still supplies the letter, so "Entrata" chosen beforehand
        // keeps both bounds on E.
        const QString column = kind == 1 ? L("g.IDDARE") : L("g.IDAVERE");
        where = column + L(" >= :DA AND ") + column + L(" <= :A");
    }
    m_print->close();
    m_print->setLanguageFields({L("DESANAGRCAP"), L("DESDARE"), L("DESAVERE"), L("DESCONTODA"), L("DESCONTOAV")});
    // The LEFT JOINs keep chapters without a matching ledger or account, leaving those
    // descriptions null. Each description view is joined twice, for debit (md, cd) and for credit
    // (ma, ca). The account is cast to text to be compared with CONTO. Typed bounds go in as
    // parameters, never into the statement's text.
    m_print->setSql(L("SELECT g.ID, g.IDDARE, g.IDAVERE, g.APP, g.CAP, g.ART, g.DESANAGRCAP, g.MASTRODARE, g.CONTODARE, "
                      "g.MASTROAVERE, g.CONTOAVERE, g.FLFONDOPLUR, md.DESMASTRO AS DESDARE, ma.DESMASTRO AS DESAVERE, "
                      "cd.DESCONTO AS DESCONTODA, ca.DESCONTO AS DESCONTOAV "
                      "FROM VWFRMCFANAGRCAP g "
                      "LEFT JOIN VWFRMCFMASTRICONTABECONOMICA md ON md.MASTRO = g.MASTRODARE "
                      "LEFT JOIN VWFRMCFMASTRICONTABECONOMICA ma ON ma.MASTRO = g.MASTROAVERE "
                      "LEFT JOIN VWPRNCFCONTICONTABECONOMICA cd ON cd.MASTRO = g.MASTRODARE AND cd.CONTO = CAST(g.CONTODARE AS VARCHAR(10)) "
                      "LEFT JOIN VWPRNCFCONTICONTABECONOMICA ca ON ca.MASTRO = g.MASTROAVERE AND ca.CONTO = CAST(g.CONTOAVERE AS VARCHAR(10)) "
                      "WHERE ") +
                    where + L(" ORDER BY ") + L(kOrders[kind][qBound(0, CBOrdinamento->currentIndex(), 1)]));
    // The parameter names differ between the two WHERE texts, so this test must match the one that
    // built them. Bound as numbers, "0100" and "100" are the same chapter.
    if (kind == 0) {
        m_print->paramByName(L("S1")).setAsString(fromSide);
        m_print->paramByName(L("S2")).setAsString(toSide);
        m_print->paramByName(L("C1")).setAsInteger(EdtCapInizio->GetText().trimmed().toLongLong());
        m_print->paramByName(L("C2")).setAsInteger(EdtCapFine->GetText().trimmed().toLongLong());
        m_print->paramByName(L("A1")).setAsInteger(EdtArtInizio->GetText().trimmed().toLongLong());
        m_print->paramByName(L("A2")).setAsInteger(EdtArtFine->GetText().trimmed().toLongLong());
    } else {
        // Padding lines the parts up so that text order follows numeric order for all-digit codes:
        // side E, ledger 12 and account 5 give E00120005.
        m_print->paramByName(L("DA")).setAsString(fromSide + Padded(EdtMastroInizio->GetText(), 4) + Padded(EdtContoInizio->GetText(), 4));
        m_print->paramByName(L("A")).setAsString(toSide + Padded(EdtMastroFine->GetText(), 4) + Padded(EdtContoFine->GetText(), 4));
    }
    m_print->open();
    return m_print;
}

// Depends on the same search kind as the query, so that rows ordered by debit ledger meet the
// debit template.
QString TFormStampaAnagraficaCap::TemplateFile() const
{
    const int kind = SearchKind();
    return kind == 1 ? L("RptMastroDare.rtm") : kind == 2 ? L("RptMastroAvere.rtm") : L("RptCapMastro.rtm");
}

} // namespace corvan::budget
