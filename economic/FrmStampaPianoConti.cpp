/*
 * Prints a chart of accounts between ranges of codes chosen by the user. CFMastri and CFSottoConti
 * feed the edits and their look-ups, where each box is narrowed by codes already chosen in the
 * boxes above it; the printed rows come from a third table, Testata(), which the caller owns.
 * OnShow opens the first two and lets Abbandona propose the widest ranges, Check tests the fields,
 * and PreparaDati opens Testata() with the restriction. Pipelines hands that table to the report,
 * and AfterPrint closes it and drops the restriction.
 */
#include "economic/FrmStampaPianoConti.h"

#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataSet.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "print/DataSetPipeline.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <QLabel>

namespace corvan::economic {

using controls::TCVEdit;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Account numbers are kept as text; the print view compares them at a fixed width.
QString Padded(const TCVEdit* e) { return e->GetText().trimmed().rightJustified(10, QLatin1Char('0')); }

} // namespace

// The table for the printed rows is kept as a bare pointer and isn't owned here, so it must
// outlive the form. The two look-up tables are children of the form and go with it.
TFormStampaPianoConti::TFormStampaPianoConti(TCVOraTable* testata, QWidget* parent)
    : print::TPrintForm("FormStampaPianoConti", false, budget::BudgetSession(), budget::BudgetProc(),
        L("pkGestStampeEcon"), parent)
    , m_testata(testata)
{
    UseTr(&TFormStampaPianoConti::tr);
    HeadingLabel = L("LblComune");
    CFMastri = new TCVOraTable(Session(), L("VWPRNCFCONTICONTABCAPOCONTI"), this);
    CFMastri->setObjectName(L("CFMastri"));
    CFMastri->setOrderFields(L("MASTRO;CONTO"));
    CFMastri->setKeyFields(L("ID"));
    CFMastri->setLanguageFields({L("NATURA"), L("DESNAT"), L("DESMASTRO"), L("DESCONTO")});
    DSMastri = new TDataSource(CFMastri, this);
    CFSottoConti = new TCVOraTable(Session(), L("VWPRNCFCONTICONTABSOTTOCONTI"), this);
    CFSottoConti->setObjectName(L("CFSottoConti"));
    CFSottoConti->setOrderFields(L("CONTO"));
    CFSottoConti->setKeyFields(L("ID"));
    CFSottoConti->setLanguageFields({L("DESCONTO")});
    DSSottoConti = new TDataSource(CFSottoConti, this);

    // One row describes one box: its caption and name, the names of its two edits, their mask,
    // whether they must be filled, and the source and field they are tied to.
    struct Range {
        const char *box, *boxName, *first, *last, *firstLink, *lastLink;
        const char* mask;
        bool mandatory;
        TDataSource* source;
        const char* field;
    };
    // The index of a row ties it to edits and grids below: 0 types, 1 ledgers, 2 accounts, 3
    // sub-accounts. Moving a row means moving its pair in edits and the grid numbers used for
    // labels and links.
    const Range ranges[] = {
        {QT_TR_NOOP(" Tipi"), "GBTipi", "EdCodTipoInizio", "EdCodTipoFine", "LblCodTipoInizio", "LblCodTipoFine", ">a", true, DSMastri, "TIPO"},
        {QT_TR_NOOP(" Mastri "), "GBMastri", "EdCodMastriInizio", "EdCodMastriFine", "LblCodMasInizio", "LblCodMasFine", ">aaaa", true, DSMastri,
         "MASTRO"},
        {QT_TR_NOOP(" Conti "), "GBConti", "EdCodContiInizio", "EdCodContiFine", "LblContiInizio", "LblContiFine", "9999", true, DSMastri, "CONTO"},
        {QT_TR_NOOP(" Sottoconti "), "GBSottoConti", "EdCodSottoContiInizio", "EdCodSottoContiFine", "LblSottoContiInizio",
         "LblSottoContiFine", "9999", false, DSSottoConti, "CONTO"},
    };
    // Holds the addresses of the member pointers, so that the loop can fill the members
    // themselves. They are null until it has run, and the code after it relies on them.
    TCVEdit** edits[4][2] = {{&EdCodTipoInizio, &EdCodTipoFine},
                             {&EdCodMastriInizio, &EdCodMastriFine},
                             {&EdCodContiInizio, &EdCodContiFine},
                             {&EdCodSottoContiInizio, &EdCodSottoContiFine}};
    QGridLayout* grids[4];
    for (int i = 0; i < 4; ++i) {
        const Range& r = ranges[i];
        grids[i] = AddBox(r.box, r.boxName);
        // Side 0 is the start of the range on grid row 0, side 1 its end on row 1.
        for (int side = 0; side < 2; ++side) {
            TCVEdit* e = AddEdit(grids[i], side, 1, side ? r.last : r.first, 0, r.mandatory, r.source, r.field);
            e->SetEditMask(L(r.mask));
            *edits[i][side] = e;
        }
        grids[i]->setColumnStretch(2, 1);
    }
    LblDesContoInizio = AddLabel(grids[2], 0, 2, "LblDesContoInizio");
    LblDesContoFine = AddLabel(grids[2], 1, 2, "LblDesContoFine");
    // Only the account edits show a description beside the code, in the free column 2 of their
    // box.
    for (auto [e, l] : {std::pair{EdCodContiInizio, LblDesContoInizio}, std::pair{EdCodContiFine, LblDesContoFine}}) {
        e->SetShowLabel(l);
        e->ShowField = L("DESCONTO");
    }
    const QString typeRange = L("TIPO >= :TIPOINI AND TIPO <= :TIPOFIN");
    // A function and not a ready hash, because the edits must be read when a link is used; at this
    // point they hold no choice of the user yet.
    const auto types = [this] {
        return QVariantHash{{L("TIPOINI"), EdCodTipoInizio->GetText().trimmed()}, {L("TIPOFIN"), EdCodTipoFine->GetText().trimmed()}};
    };
    // Adds the ledger bounds to a fresh copy of the type bounds, matching ledgerRange, which
    // extends typeRange in the same way.
    const auto ledgers = [this, types] {
        QVariantHash v = types();
        v.insert(L("MASINI"), EdCodMastriInizio->GetText().trimmed());
        v.insert(L("MASFIN"), EdCodMastriFine->GetText().trimmed());
        return v;
    };
    const QString ledgerRange = typeRange + L(" AND MASTRO >= :MASINI AND MASTRO <= :MASFIN");
    const QString subRange = L("CAPOMASTRO >= :MASINI AND CAPOMASTRO <= :MASFIN AND CAPOCONTO >= :CONINI AND CAPOCONTO <= :CONFIN");
    // Sub-accounts are narrowed by ledger and account but not by type. The two type values are
    // taken out because lookUp sets every value of the hash on a parameter of that name, and
    // subRange has none for the type.
    const auto accounts = [this, ledgers] {
        QVariantHash v = ledgers();
        v.remove(L("TIPOINI"));
        v.remove(L("TIPOFIN"));
        v.insert(L("CONINI"), EdCodContiInizio->GetText().trimmed());
        v.insert(L("CONFIN"), EdCodContiFine->GetText().trimmed());
        return v;
    };
    // The captures by value copy the conditions and helper functions, which are locals of the
    // constructor and would be gone by the time a link is used. The type look-ups pass no
    // condition and so offer the whole table; the last argument is the edit that follows in the
    // form.
    AddLink(grids[0], 0, 0, "LblCodTipoInizio", QT_TR_NOOP("Da"), [=, this] { lookUp(EdCodTipoInizio, "TIPO", CFMastri, DSMastri, {}, {}, "TIPO", EdCodTipoFine); });
    AddLink(grids[0], 1, 0, "LblCodTipoFine", QT_TR_NOOP("A"), [=, this] { lookUp(EdCodTipoFine, "TIPO", CFMastri, DSMastri, {}, {}, "TIPO", EdCodMastriInizio); });
    AddLink(grids[1], 0, 0, "LblCodMasInizio", QT_TR_NOOP("Da"),
            [=, this] { lookUp(EdCodMastriInizio, "MASTRO", CFMastri, DSMastri, typeRange, types(), "MASTRO", EdCodMastriFine); });
    AddLink(grids[1], 1, 0, "LblCodMasFine", QT_TR_NOOP("A"),
            [=, this] { lookUp(EdCodMastriFine, "MASTRO", CFMastri, DSMastri, typeRange, types(), "MASTRO", EdCodContiInizio); });
    AddLink(grids[2], 0, 0, "LblContiInizio", QT_TR_NOOP("Da"),
            [=, this] { lookUp(EdCodContiInizio, "CONTO", CFMastri, DSMastri, ledgerRange, ledgers(), "CONTO", EdCodContiFine); });
    AddLink(grids[2], 1, 0, "LblContiFine", QT_TR_NOOP("A"),
            [=, this] { lookUp(EdCodContiFine, "CONTO", CFMastri, DSMastri, ledgerRange, ledgers(), "CONTO", EdCodSottoContiInizio); });
    AddLink(grids[3], 0, 0, "LblSottoContiInizio", QT_TR_NOOP("Da"),
            [=, this] { lookUp(EdCodSottoContiInizio, "CONTO", CFSottoConti, DSSottoConti, subRange, accounts(), "CONTO", EdCodSottoContiFine); });
    AddLink(grids[3], 1, 0, "LblSottoContiFine", QT_TR_NOOP("A"),
            [=, this] { lookUp(EdCodSottoContiFine, "CONTO", CFSottoConti, DSSottoConti, subRange, accounts(), "CONTO", EdCodSottoContiInizio); });
    Criteria()->addStretch(1);

    // CheckOrder takes whatever is not a type edit for a ledger edit, so only these four may be
    // connected to it.
    for (TCVEdit* e : {EdCodTipoInizio, EdCodTipoFine, EdCodMastriInizio, EdCodMastriFine})
        connect(e, &TCVEdit::OnExit, this, [this, e] { CheckOrder(e); });
}

TFormStampaPianoConti::~TFormStampaPianoConti() { done(QDialog::Rejected); }

void TFormStampaPianoConti::ShowForm(const QString& caption, const QString& user)
{
    // Declared before the form and so destroyed after it: the form still closes this table when
    // its own data is closed.
    TCVOraTable testata(budget::BudgetSession(), QString());
    testata.setObjectName(L("CFTestata"));
    testata.setQueryRecordCount(true);
    TFormStampaPianoConti form(&testata);
    Run(form, caption, user);
}

QString TFormStampaPianoConti::TemplateName() const { return L("RptPianoConti.rtm"); }

TCVOraTable* TFormStampaPianoConti::Testata() const
{
    return m_testata;
}

// Reopens the table under the given condition, values and order, lets the user pick a row, and
// validates the edit only when something was chosen. The values must match the parameters named in
// the condition, and an empty condition lifts the restriction left by an earlier look-up.
void TFormStampaPianoConti::lookUp(TCVEdit* edit, const char* field, TCVOraTable* table, TDataSource* source, const QString& condition,
                                   const QVariantHash& values, const char* order, QWidget* next)
{
    edit->setFocus();
    // the look-up's restriction stays until the next look-up changes it
    table->close();
    // The condition goes in before the values, since it is what names the parameters they are set
    // on.
    table->setFilterSql(condition);
    for (auto v = values.constBegin(); v != values.constEnd(); ++v)
        table->paramByName(v.key()).setValue(v.value());
    table->setOrderFields(L(order));
    table->open();
    table::TPar par;
    Entry(par, edit, field);
    const bool chosen = LookUp(source, par, next);
    // No sub-account lies within the chosen ledgers and accounts, so a range of them can't apply.
    // Both ends are emptied together because Check refuses a range with only one end.
    if (table == CFSottoConti && table->isEmpty()) {
        EdCodSottoContiInizio->SetText(QString());
        EdCodSottoContiFine->SetText(QString());
    }
    if (chosen)
        TCVEdit::Validate(edit);
}

void TFormStampaPianoConti::OnShow()
{
    // The tables are opened before Abbandona, which sets and validates the edits tied to them.
    CFMastri->open();
    CFSottoConti->open();
    Abbandona();
}

void TFormStampaPianoConti::Abbandona()
{
    for (auto [first, last] : {std::pair{EdCodTipoInizio, EdCodTipoFine}, std::pair{EdCodMastriInizio, EdCodMastriFine},
                               std::pair{EdCodContiInizio, EdCodContiFine}}) {
        first->SelectFirstValue();
        last->SelectLastValue();
    }
    // Empty sub-accounts are the default and mean no restriction on them: PreparaDati then leaves
    // their condition out.
    EdCodSottoContiInizio->SetText(QString());
    EdCodSottoContiFine->SetText(QString());
    for (TCVEdit* e : {EdCodTipoInizio, EdCodMastriInizio, EdCodContiInizio, EdCodTipoFine, EdCodMastriFine, EdCodContiFine})
        TCVEdit::Validate(e);
}

// Compares the two ends as text and puts back the end just left, not the other one. With start C
// and end B, leaving the start resets it to the first value, while leaving the end resets it to
// the last.
void TFormStampaPianoConti::CheckOrder(TCVEdit* left)
{
    const bool types = left == EdCodTipoInizio || left == EdCodTipoFine;
    TCVEdit* first = types ? EdCodTipoInizio : EdCodMastriInizio;
    TCVEdit* last = types ? EdCodTipoFine : EdCodMastriFine;
    const QString a = first->GetText().trimmed(), b = last->GetText().trimmed();
    // An end still empty is left for Check to ask for. Equal codes pass, giving a range of one
    // code.
    if (a.isEmpty() || b.isEmpty() || a <= b)
        return;
    if (left == first) {
        ShowMsgDlg(QString(), tr("Il codice di inizio deve essere inferiore al codice di fine"), IconWarning, BtnOk);
        first->SelectFirstValue();
    } else {
        ShowMsgDlg(QString(), tr("Il codice di fine deve essere superiore al codice di inizio"), IconWarning, BtnOk);
        last->SelectLastValue();
    }
    // Brings the user back to the edit just left, whose value was replaced.
    left->setFocus();
}

bool TFormStampaPianoConti::Check()
{
    bool ok = true;
    // Once one edit fails, the short circuit skips the validation of those after it; a single
    // message at the end covers them.
    for (TCVEdit* e : {EdCodTipoInizio, EdCodTipoFine, EdCodMastriInizio, EdCodMastriFine, EdCodContiInizio, EdCodContiFine})
        ok = ok && !e->GetText().trimmed().isEmpty() && TCVEdit::Validate(e);
    // The sub-accounts may be both empty or both filled, never just one. PreparaDati counts on
    // this when it tests the start alone.
    if (EdCodSottoContiInizio->GetText().trimmed().isEmpty() != EdCodSottoContiFine->GetText().trimmed().isEmpty())
        ok = false;
    if (!ok)
        ShowMsgDlg(windowTitle(), table::MandatoryMessage(), IconWarning, BtnOk | BtnDettagli);
    return ok;
}

bool TFormStampaPianoConti::PreparaDati()
{
    QString condition = L("CAPOMASTRO >= :MASINI AND CAPOMASTRO <= :MASFIN AND ORDCAPOCONTO >= :CONINI AND ORDCAPOCONTO <= :CONFIN");
    // The ledger bounds go as typed, while the account bounds are padded to ten characters for the
    // ORD fields. As text "9" comes after "10", but "0000000009" comes before "0000000010", so the
    // padded text sorts as numbers do.
    QVariantHash values{{L("MASINI"), EdCodMastriInizio->GetText().trimmed()},
                        {L("MASFIN"), EdCodMastriFine->GetText().trimmed()},
                        {L("CONINI"), Padded(EdCodContiInizio)},
                        {L("CONFIN"), Padded(EdCodContiFine)}};
    // the accounts print as the headings of the sub-accounts in the range
    if (!EdCodSottoContiInizio->GetText().trimmed().isEmpty()) {
        // Rows with FLMASTRO 'N' pass whatever their number, and the range applies to the others.
        // For sub-accounts 5 to 20 the bounds are 0000000005 and 0000000020. The outer brackets
        // keep the OR from loosening the ledger and account conditions before it.
        condition += L(" AND (FLMASTRO = 'N' OR (ORDCONTO >= :SOTINI AND ORDCONTO <= :SOTFIN))");
        values.insert(L("SOTINI"), Padded(EdCodSottoContiInizio));
        values.insert(L("SOTFIN"), Padded(EdCodSottoContiFine));
    }
    if (!OpenOnView(Testata(), L("VWPRNCFCONTICONTABCONTI"), L("TIPO;NATURA;MASTRO;ORDCAPOCONTO;FLMASTRO;ORDCONTO"), L("ID"),
                    {L("DESNAT"), L("DESMASTRO"), L("DESCONTO"), L("DESCAPOCONTO")}, condition, values))
        return false;
    // The view opened but gave no rows. AfterPrint is called here so that the restriction doesn't
    // stay on the table when the print is given up.
    if (Testata()->isEmpty()) {
        ShowMsgDlg(tr("Piano dei Conti"), tr("Non ci sono dati per la ricerca effettuata"), IconWarning, BtnOk);
        AfterPrint();
        return false;
    }
    return true;
}

// Asks whether the table is open first, so a closed one counts as having no data.
bool TFormStampaPianoConti::HasData() { return Testata()->active() && !Testata()->isEmpty(); }

std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaPianoConti::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    // The pipeline is built on the print table itself, so the table has to stay open while the
    // report reads its rows.
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBReport"), Testata()));
    return p;
}

void TFormStampaPianoConti::AfterPrint()
{
    // the next print sees only its own ranges
    Testata()->close();
    Testata()->setFilterSql(QString());
}

void TFormStampaPianoConti::CloseData()
{
    CFSottoConti->close();
    CFMastri->close();
    AfterPrint();
}

} // namespace corvan::economic
