// The search panel of the expenditure form: the condition of the panel for the form's function, with
// every typed value bound (numbers as integers, amounts in cents, dates ISO), where it is applied,
// "Visualizza tutti", the year combo and the mark of a restricted visibility.

#include "expenditure/FrmGestSpesa.h"

#include "core/controls/CVCurrencyEdit.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVDBTreeView.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/CVwwDBGrid.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/SqlText.h"
#include "core/main/FrmDMMain.h"
#include "core/table/DataSetHelpers.h"
#include "creditors/FramCredDeb.h"
#include "expenditure/GestSpesaCalls.h"
#include "expenditure/data/DMGestSpese.h"
#include "movements/BoundCondition.h"

#include <QCheckBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>

namespace corvan::expenditure {

namespace {

// Latin-1 is enough here, as the names and SQL fragments passed in are plain ASCII.
QString L(const char* s) { return QString::fromLatin1(s); }

// The names of one kind inside the condition.
struct KindNames {
    // NamesOf fills these six strings by position, so a changed order still compiles but mixes up
    // the names in the SQL.
    QString id, number, date, detailView, headView, creditorTable;
};

// headView is read from the form at the moment of the call. BtnViewAllClick changes ViewLiq and
// ViewMand, so the names have to be taken afresh for each condition and not kept.
KindNames NamesOf(const TFormGestSpesa& f)
{
    switch (f.FormFunction) {
    case TFormGestSpesa::FunctionLiquidations:
        return {L("IDLIQ"), L("NUMLIQ"), L("DTALIQ"), L("VWFRMCFDETTLIQ"), f.ViewLiq, L("VWFRMCFDETTLIQ")};
    case TFormGestSpesa::FunctionPaymentOrders:
        return {L("IDMAND"), L("NUMMAND"), L("DTAMAND"), L("VWFRMCFDETTMAND"), f.ViewMand, L("VWFRMCFDETTMAND")};
    default: return {L("IDIMP"), L("NUMIMP"), L("DTAIMP"), L("VWFRMCFDETTIMP"), f.ViewImp, L("CFDETTIMPEGNI")};
    }
}

QString DetailSubquery(const KindNames& k, const QString& test) { return movements::DetailSubquery(k.id, k.detailView, k.headView, test); }

// The table the list selects from, which the creditor test is correlated with.
QString OuterTable(TCVOraQuery* list, const QString& fallback)
{
    // Takes the first identifier after FROM in any case: "select * from VWFRMCFLIQ where ..."
    // gives VWFRMCFLIQ. Being static, the pattern is compiled once.
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+([A-Za-z_][A-Za-z0-9_]*)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = list ? from.match(list->sql()) : QRegularExpressionMatch();
    const QString table = m.hasMatch() ? m.captured(1) : fallback;
    // The name is pasted into the SQL text and cannot be bound, so anything that is not an
    // identifier becomes empty; ConditionFor then leaves the correlation out.
    return IsSqlIdentifier(table) ? table : QString();
}

// The digits of a masked edit (its mask pads with blanks and "_").
QString Digits(const controls::TCVEdit* edit)
{
    // A masked "12__" gives "12". A null edit or one holding only padding gives an empty string,
    // which the callers take as "not typed".
    QString digits;
    for (const QChar ch : edit ? edit->GetText() : QString())
        if (ch.isDigit())
            digits += ch;
    return digits;
}

// ConditionFor, SearchValues and PanelAsked share this test, so a date placeholder and its value
// appear together.
bool DateGiven(const controls::TCVDBDateTime* edit) { return edit && edit->Date().isValid(); }

TCVOraQuery* ListOf(const controls::TCVwwDBGrid* grid)
{
    return grid && grid->DataSource() ? qobject_cast<TCVOraQuery*>(grid->DataSource()->dataSet()) : nullptr;
}

controls::TCVwwDBGrid* FunctionGrid(const TFormGestSpesa& f)
{
    switch (f.FormFunction) {
    case TFormGestSpesa::FunctionLiquidations: return f.DBGridLiq;
    case TFormGestSpesa::FunctionPaymentOrders: return f.DBGridMan;
    default: return f.DBGridImp;
    }
}

// A missing button counts as released.
bool Down(const QToolButton* b) { return b && b->isChecked(); }

// The condition of the panel for `list`.
QString ConditionFor(const TFormGestSpesa& f, TCVOraQuery* list)
{
    // Builds the condition piece by piece, joined with AND. The FLT placeholders must keep the
    // names under which SearchValues stores their values.
    const KindNames k = NamesOf(f);
    QString c;
    const auto add = [&c](const QString& piece) { c = table::AppendAndCondition(c, piece); };
    // The chapter restriction applies to the residues of the commitments, and "Visualizza tutti"
    // lifts it. Unlike the FLT placeholders, :IDCAPITOLO gets no value from SearchValues.
    if (f.FormFunction == TFormGestSpesa::FunctionCommitments && Down(f.BtnResidui) && !Down(f.BtnViewAll))
        add(L("IDCAPITOLO = :IDCAPITOLO"));
    if (!Digits(f.EdtNumImpLiqManFlt).isEmpty())
        add(k.number + L(" = :FLTNUM"));
    if (DateGiven(f.EdtDataFlt))
        add(k.date + L(" = :FLTDATA"));
    // Zero stands for an empty field, so a zero amount adds no test.
    if (f.EdtImporto && f.EdtImporto->GetAmount().cents() != 0)
        add(L("IMPINI = :FLTIMPORTO"));
    if (!Digits(f.EdtNumAtto).isEmpty())
        add(QStringLiteral("( NUMATTO = :FLTNUMATTO OR %1)").arg(DetailSubquery(k, k.detailView + L(".NUMATTO = :FLTNUMATTO"))));
    // For liquidations the detail part reads "IDLIQ IN ( SELECT d.IDLIQ FROM VWFRMCFDETTLIQ d,
    // CFATTI a WHERE ...": %1 is the key and %2 the detail view.
    if (!Digits(f.EdtTipoAtto).isEmpty()) {
        // the details carry the type through their act: a detail's act of the type counts as the
        // head's does (testing the head's type again would find nothing new)
        add(QStringLiteral("( IDTIPOATTO = :FLTTIPOATTO OR %1 IN ( SELECT d.%1 FROM %2 d, CFATTI a WHERE a.IDATTO = d.IDATTO AND "
                           "a.IDTIPOATTO = :FLTTIPOATTO))")
                .arg(k.id, k.detailView));
    }
    if (DateGiven(f.EdtDataAtto))
        add(QStringLiteral("( DTAATTO = :FLTDATAATTO OR %1)").arg(DetailSubquery(k, k.detailView + L(".DTAATTO = :FLTDATAATTO"))));
    if (f.EdtNote && !f.EdtNote->GetText().trimmed().isEmpty())
        add(QStringLiteral("(( UPPER(OGGETTO) LIKE UPPER(:FLTOGGETTO) ) OR (%1))")
                .arg(DetailSubquery(k, QStringLiteral("UPPER(%1.OGGETTO) LIKE UPPER(:FLTOGGETTO)").arg(k.detailView))));
    if (f.FramCredDeb1 && !Digits(f.FramCredDeb1->EdtIdCredDeb).isEmpty()) {
        const QString outer = OuterTable(list, k.headView);
        // With a known outer table the text becomes "WHERE d.IDIMP = <outer>.IDIMP AND d.IDCREDDEB
        // = ...". The "d" after %3 is the alias, so the link must end in a blank; an empty link
        // leaves just "WHERE d.IDCREDDEB = ...".
        const QString link = outer.isEmpty() ? QString() : QStringLiteral("d.%1 = %2.%1 AND ").arg(k.id, outer);
        add(QStringLiteral("%1 IN ( SELECT d.%1 FROM %2 d WHERE %3d.IDCREDDEB = :FLTCRED)").arg(k.id, k.creditorTable, link));
    }
    // Item 1 is "Annullati" for payment orders. Cancelled orders are limited to the chosen year in
    // whichever list is searched; otherwise the year is tested just in the list of the views, not
    // in the one of the data module.
    if (f.FormFunction == TFormGestSpesa::FunctionPaymentOrders && f.RGFlt) {
        const bool cancelled = f.RGFlt->ItemIndex() == 1;
        const bool viewList = f.Views() && list == f.Views()->CfMandati;
        if (cancelled)
            add(L("ESER = :FLTESER AND DTAANN IS NOT NULL"));
        else if (viewList)
            add(L("ESER = :FLTESER"));
    }
    return c;
}

// Something typed in the search panel (the radio groups only choose among the movements listed).
bool PanelAsked(const TFormGestSpesa& f)
{
    // These tests mirror the typed fields of ConditionFor. A field added there but not here would
    // not make BtnRicercaClick widen an empty search.
    return !Digits(f.EdtNumImpLiqManFlt).isEmpty() || DateGiven(f.EdtDataFlt)
        || (f.EdtImporto && f.EdtImporto->GetAmount().cents() != 0) || !Digits(f.EdtNumAtto).isEmpty()
        || !Digits(f.EdtTipoAtto).isEmpty() || DateGiven(f.EdtDataAtto)
        || (f.EdtNote && !f.EdtNote->GetText().trimmed().isEmpty())
        || (f.FramCredDeb1 && !Digits(f.FramCredDeb1->EdtIdCredDeb).isEmpty());
}

} // namespace

QString TFormGestSpesa::BuildSearchCondition() const { return ConditionFor(*this, ListOf(FunctionGrid(*this))); }

QVariantHash TFormGestSpesa::SearchValues() const
{
    // Holds more than a given condition may name: the amount goes in even when it is 0, and an
    // empty note gives "%%".
    QVariantHash v;
    const auto integer = [&v](const char* name, const QString& text) {
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok);
        // Empty text fails the conversion, so an untyped number leaves no entry.
        if (ok)
            v.insert(L(name), n);
    };
    integer("FLTNUM", Digits(EdtNumImpLiqManFlt));
    integer("FLTNUMATTO", Digits(EdtNumAtto));
    integer("FLTTIPOATTO", Digits(EdtTipoAtto));
    if (FramCredDeb1)
        integer("FLTCRED", Digits(FramCredDeb1->EdtIdCredDeb));
    integer("FLTESER", ChosenYear());
    if (DateGiven(EdtDataFlt))
        v.insert(L("FLTDATA"), EdtDataFlt->Date().toString(Qt::ISODate));
    if (DateGiven(EdtDataAtto))
        v.insert(L("FLTDATAATTO"), EdtDataAtto->Date().toString(Qt::ISODate));
    if (EdtImporto)
        v.insert(L("FLTIMPORTO"), qlonglong(EdtImporto->GetAmount().cents()));
    // "strade" becomes "%strade%" and is found anywhere in the subject; the condition puts both
    // sides in upper case.
    if (EdtNote)
        v.insert(L("FLTOGGETTO"), QStringLiteral("%") + EdtNote->GetText().trimmed() + QStringLiteral("%"));
    return v;
}

void TFormGestSpesa::ApplySearchCondition(TCVOraQuery* list, const QString& condition) const
{
    movements::ApplyBoundCondition(list, {condition.trimmed(), SearchValues()});
}

void TFormGestSpesa::ClearSearchFields()
{
    // Date, number, amount and radio choice are reset; the act, note and creditor fields keep
    // their content.
    if (EdtDataFlt)
        EdtDataFlt->SetText(QString());
    if (EdtNumImpLiqManFlt)
        EdtNumImpLiqManFlt->SetText(QString());
    if (EdtImporto)
        EdtImporto->SetValue4(0);
    if (RGFlt && FormFunction != FunctionLiquidations)
        RGFlt->SetItemIndex(0);
}

void TFormGestSpesa::ShowVisibilityMark()
{
    if (!ImgFlt)
        return;
    bool restricted = false;
    // The query needs a session and an open user dataset; without them, or for another function,
    // the mark is hidden.
    if (FormFunction == FunctionCommitments && session() && DMMain && DMMain->CFUtenti && DMMain->CFUtenti->active()) {
        TCVOraQuery q(session(), L("SELECT SQLVISIB FROM cfutentipers WHERE idrutente = :idrutente  AND tipopers = 'VISIBGEST'"));
        q.paramByName(L("idrutente")).setValue(DMMain->CFUtenti->fieldByName(L("IDRUTENTE"))->value());
        q.open();
        // One row with a non-blank SQLVISIB settles the answer, so the loop stops there.
        for (q.first(); !q.eof() && !restricted; q.next())
            restricted = !q.fieldByName(L("SQLVISIB"))->asString().trimmed().isEmpty();
    }
    ImgFlt->setVisible(restricted);
}

void TFormGestSpesa::BtnRicercaClick()
{
    TCVOraQuery* list = ListOf(FunctionGrid(*this));
    if (FormFunction == FunctionCommitments && RGFlt && list) {
        // "Tutti" and "Prenotati" change the list shown directly; "Tutti" gives back its text
        if (m_reservedList == list) {
            list->close();
            // The saved text goes back before it is read again below. Otherwise a second click on
            // "Prenotati" would add the COUNT test twice.
            list->setSql(m_reservedBefore);
        }
        m_reservedList = nullptr;
        if (RGFlt->ItemIndex() == 1) {
            const QString view = IsSqlIdentifier(ViewImp) ? ViewImp : OuterTable(list, QString());
            m_reservedList = list;
            m_reservedBefore = list->sql();
            list->close();
            // Reserved commitments are those without any row in CFDETTIMPEGNI.
            list->setSql(AddWhereCondition(
                m_reservedBefore, QStringLiteral("( SELECT COUNT(*) FROM CFDETTIMPEGNI WHERE CFDETTIMPEGNI.IDIMP = %1.IDIMP ) = 0").arg(view)));
        }
        if (!list->active())
            list->open();
    }
    // Comes after the changes of SQL text, because the creditor test reads its outer table from
    // that text.
    ApplySearchCondition(list, BuildSearchCondition());
    // what the tree's node (maybe a chapter the tree opened on) hides is looked for among every
    // movement; "Visualizza tutti" shows it, and searches in its turn
    if (BtnViewAll && !Down(BtnViewAll) && PanelAsked(*this) && list && list->active() && list->isEmpty()) {
        // The button must be down before the call: BtnViewAllClick ends in BtnRicercaClick, and
        // the pressed button keeps that second run from widening again.
        BtnViewAll->setChecked(true);
        BtnViewAllClick();
    }
}

void TFormGestSpesa::RGFltClick() { BtnRicercaClick(); }

void TFormGestSpesa::BtnViewAllClick()
{
    if (!m_data || !m_views)
        return;
    const bool all = Down(BtnViewAll);
    for (QWidget* w : std::initializer_list<QWidget*>{EdtCapitolo, EdtArticolo, ChkFiltroCollegati})
        if (w)
            w->setEnabled(!all);
    // The switch sets the view name and the grid's source first, since ConditionFor and the
    // closing BtnRicercaClick both read them.
    TCVOraQuery* head = nullptr;
    switch (FormFunction) {
    case FunctionLiquidations:
        head = m_data->CfLiquidazioni;
        ViewLiq = all ? L("vwFRMCFLiqPerDett") : L("VWFRMCFLIQ");
        DBGridLiq->SetDataSource(all ? m_data->DSLiquidazioni : m_views->DSLiquidazioni);
        break;
    case FunctionPaymentOrders:
        head = m_data->CfMandati;
        ViewMand = all ? L("vwFRMCFMandPerDett") : L("VWFRMCFMAND");
        DBGridMan->SetDataSource(all ? m_data->DSMandati : m_views->DSMandati);
        break;
    default:
        head = m_data->CfImpegni;
        if (all && Down(BtnResidui)) {
            DBGridImp->SetDataSource(m_views->DsImpResidui);
        } else {
            DBGridImp->SetDataSource(all ? m_data->DSImpegni : m_views->DSImpegni);
            if (!all)
                calls::Reread(m_views->CfImpegni);
        }
        break;
    }
    if (all) {
        // with the residues the head follows the residual list's condition
        ApplySearchCondition(head, ConditionFor(*this, head));
    } else {
        // Back to the views, the head loses the condition that the full search had put on it.
        ApplySearchCondition(head, QString());
    }
    for (QWidget* tree : std::initializer_list<QWidget*>{DBTreePEG, DBTreeCDR})
        if (tree)
            tree->setEnabled(!all);
    BtnRicercaClick();
}

void TFormGestSpesa::VisualizzatuttiClick()
{
    if (!BtnViewAll)
        return;
    // setChecked does not emit clicked(), so the handler is called by hand.
    BtnViewAll->setChecked(!BtnViewAll->isChecked());
    BtnViewAllClick();
}

void TFormGestSpesa::DBLKEserChange()
{
    if (!DBLKEser || DBLKEser->currentText().trimmed().isEmpty())
        return;
    RefreshYearTitle();
    if (Down(BtnViewAll)) {
        BtnViewAllClick();
        return;
    }
    if (!PCViste || PCViste->currentWidget() != TSResp || !m_views)
        return;
    TCVOraQuery* list = FormFunction == FunctionLiquidations    ? m_views->CfLiquidazioni
                        : FormFunction == FunctionPaymentOrders ? m_views->CfMandati
                                                                : m_views->CfImpegni;
    if (!list)
        return;
    list->setFilterSql(L("CODRESP =:CODRESP"));
    // The year is copied into the predicate, so the filter follows the combo only when this
    // handler runs again. A row without an ESER field is left out.
    const qlonglong year = ChosenYear().toLongLong();
    list->setFilterPredicate([year](const TDataSet& d) {
        const TField* f = d.findField(QStringLiteral("ESER"));
        return f && f->value().toLongLong() == year;
    });
    list->setFiltered(true);
}

void TFormGestSpesa::DBLKEserCloseUp() { UpdateControls(); }

} // namespace corvan::expenditure
