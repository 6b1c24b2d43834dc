/*
 * A print dialog collects three from-to ranges and a layout, has a stored function prepare the
 * figures and feeds them to the report. The constructor builds the criteria from a table, OnShow
 * opens the look-up lists and Abbandona fills the criteria from them. Check guards the mandatory
 * fields, PreparaDati opens QueryPrn on the prepared view, and HasData and Pipelines then work on
 * that same dataset. CloseData closes it together with the lists.
 */
#include "loans/FrmStampaMutui.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "loans/DMMutui.h"
#include "loans/FrmEntiMut.h"
#include "print/DataSetPipeline.h"
#include "platform/report/Value.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvan::loans {

using controls::TCVEdit;

namespace {
QString S(const char* s) { return QString::fromUtf8(s); }
} // namespace

TFormStampaMutui::TFormStampaMutui(TDMMutui* dm, QWidget* parent)
    : print::TPrintForm("FormStampaMutui", true, DMMain ? DMMain->Connection : nullptr, LoansProc(), S("PkMutui"), parent), m_dm(dm)
{
    UseTr(&TFormStampaMutui::tr);
    MUEserIn = new TCVOraQuery(Session(), S("SELECT DISTINCT ESER AS ID, ESER FROM VWPRNELENCOMUTUI ORDER BY ESER"), this);
    MUEserIn->setObjectName(S("MUEserIn"));
    DSEserIn = new TDataSource(MUEserIn, this);
    // Created without a table name, because the view to read is known only once PreparaDati has
    // called the server.
    QueryPrn = new TCVOraTable(Session(), QString(), this);
    QueryPrn->setObjectName(S("QueryPrn"));
    for (const char* a : {"IMPCAPITALENOM", "IMPRATAANNUALE", "IMPQUOTACAPITANNUALE", "IMPQUOTAINTERANNUALE", "IMPDEBITORESANNUALE"})
        QueryPrn->setColumnType(S(a), FieldType::Amount);

    struct Range {
        const char *box, *boxName, *first, *last, *firstLink, *lastLink;
        int digits;
        TDataSource* source;
        const char* field;
        const char* shown;
        TCVEdit** edits[2];
    };
    // Each row describes one criteria box. The edits are given as addresses of the member
    // pointers, so the loop below can create the controls and store them in the members that the
    // other methods use.
    const Range ranges[] = {
        {QT_TR_NOOP(" Esercizio"), "GBEser", "CBEserIn", "CBEserFin", "LblEserIn", "LblEserFin", 4, DSEserIn, "ESER", nullptr, {&CBEserIn, &CBEserFin}},
        {QT_TR_NOOP(" Ente Mutuante"), "GBEnte", "EdtEnteIn", "EdtEnteFin", "LblEnteIn", "LblEnteFin", 9, m_dm->DSMUENTIMUTUANTI, "IDENTEMUTUANTE",
         "DESENTEMUTUANTE", {&EdtEnteIn, &EdtEnteFin}},
        {QT_TR_NOOP(" Posizione"), "GBPos", "EdtPosIn", "EdtPosFin", "LblPosIn", "LblPosFin", 0, m_dm->DSMUANAGRMUTUI, "POSIZIONE", "DESTIPOOPERA",
         {&EdtPosIn, &EdtPosFin}},
    };
    for (const Range& r : ranges) {
        QGridLayout* g = AddBox(r.box, r.boxName);
        for (int side = 0; side < 2; ++side) {
            TCVEdit* e = AddEdit(g, side, 1, side ? r.last : r.first, r.digits, true, r.source, r.field);
            *r.edits[side] = e;
            // Only lenders and positions have a description to show beside the typed value; the
            // years leave this null.
            if (r.shown) {
                QLabel* l = AddLabel(g, side, 2, side ? "LblDesFin" : "LblDesIn");
                e->SetShowLabel(l);
                e->ShowField = S(r.shown);
            }
            // Copied out of the row because the link is clicked long after the constructor has
            // ended, when the local table no longer exists. The field name is a string literal, so
            // its pointer stays valid.
            TDataSource* source = r.source;
            const char* field = r.field;
            AddLink(g, side, 0, side ? r.lastLink : r.firstLink, side ? QT_TR_NOOP("A") : QT_TR_NOOP("Da"), [this, e, source, field] {
                table::TPar par;
                Entry(par, e, field);
                if (LookUp(source, par))
                    TCVEdit::Validate(e);
            });
        }
        g->setColumnStretch(2, 1);
    }
    RGTipoStampa = AddRadio(QT_TR_NOOP(" Tipologia stampa"), "RGTipoStampa", {{QT_TR_NOOP("Sintetica"), "S"}, {QT_TR_NOOP("Dettagliata"), "D"}});
    RGTipoStampa->SetColumns(2);
    Criteria()->addStretch(1);
}

// The dialog is ended here, while this class's members and overrides still exist; from a base
// destructor a virtual call would no longer reach them.
TFormStampaMutui::~TFormStampaMutui()
{
    done(QDialog::Rejected);
}

void TFormStampaMutui::ShowForm(const QString& caption, const QString& user)
{
    // Declared before the form so that it is destroyed after it: the form keeps a bare pointer to
    // it and closes its datasets through that.
    TDMMutui dm(DMMain ? DMMain->Connection : nullptr);
    TFormStampaMutui form(&dm);
    Run(form, caption, user);
}

// Index 1 is "Dettagliata", the second radio item; any other index gives the summary layout.
QString TFormStampaMutui::TemplateName() const { return RGTipoStampa->ItemIndex() == 1 ? S("RptMutuiDett.rtm") : S("RptMutui.rtm"); }

void TFormStampaMutui::OnShow()
{
    // The lists must be open before Abbandona, which takes the first and last value of each range
    // from them.
    MUEserIn->open();
    m_dm->MUENTIMUTUANTI->open();
    m_dm->MUANAGRMUTUI->open();
    Abbandona();
}

void TFormStampaMutui::Abbandona()
{
    // Each range is widened to its whole list, so an untouched form prints everything from the
    // first year, lender and position to the last.
    for (auto [first, last] : {std::pair{CBEserIn, CBEserFin}, std::pair{EdtEnteIn, EdtEnteFin}, std::pair{EdtPosIn, EdtPosFin}}) {
        first->SelectFirstValue();
        last->SelectLastValue();
        TCVEdit::Validate(first);
        TCVEdit::Validate(last);
    }
    RGTipoStampa->SetItemIndex(0);
}

bool TFormStampaMutui::Check()
{
    // The two years are tested first, with a message of their own; the remaining mandatory edits
    // are left to the common check.
    if (CBEserIn->GetText().trimmed().isEmpty() || CBEserFin->GetText().trimmed().isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Dati obbligatori non inseriti o errati"), IconWarning, BtnOk);
        return false;
    }
    return table::CheckMandatoryEdits(this);
}

bool TFormStampaMutui::PreparaDati()
{
    // The last argument, "?", stands at index 7 counting from zero, the index given in the call
    // below. The order of the list is the order of the function's parameters.
    QStringList args{CBEserIn->GetText().trimmed(), CBEserFin->GetText().trimmed(), EdtEnteIn->GetText().trimmed(), EdtEnteFin->GetText().trimmed(),
                     EdtPosIn->GetText().trimmed(), EdtPosFin->GetText().trimmed(), GetSessionCode(), S("?")};
    if (!CallPrintFunction(S("fnVwPRNElencoMutui"), args, {7}, {QueryPrn}))
        return false;
    // Runs only after the call has succeeded, since the name of the view comes from it. Rows are
    // ordered by year, lender and position.
    return OpenOnView(QueryPrn, Views().value(0), S("ESER;IDENTEMUTUANTE;POSIZIONE"), S("ID"), {S("DESTIPOOPERA"), S("DESENTEMUTUANTE")});
}

// The open state is tested first, so emptiness is asked only of an open dataset.
bool TFormStampaMutui::HasData() { return QueryPrn->active() && !QueryPrn->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaMutui::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    // The pipeline works on the form's own dataset, so QueryPrn has to stay open while the report
    // runs.
    p.push_back(std::make_unique<report::DataSetPipeline>(S("DBMutui"), QueryPrn));
    return p;
}

void TFormStampaMutui::CloseData()
{
    QueryPrn->close();
    MUEserIn->close();
    m_dm->MUENTIMUTUANTI->close();
    m_dm->MUANAGRMUTUI->close();
}

} // namespace corvan::loans
