/*
 * Collects the criteria for printing journal entries and turns them into the argument list of a
 * database function whose rows feed the report. The constructor builds the boxes of ranges, the
 * checkboxes and the sort choice. OnShow opens the lists, proposes a year and calls Abbandona,
 * which fills the ranges from those lists and so needs them open. Check refuses incomplete
 * criteria, PreparaDati sends them in a fixed order, and CloseData closes the lists again.
 */
#include "economic/FrmStampaBrogliaccio.h"

#include "budget/structure/DMPEG.h"
#include "budget/structure/DMTabBase.h"
#include "base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/FormTable.h"
#include "core/table/FrmLookUp.h"
#include "economic/DMEconomica.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QVBoxLayout>

namespace corvan::economic {

using controls::TCVEdit;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

} // namespace

TFormStampaBrogliaccio::TFormStampaBrogliaccio(QWidget* parent) : TJournalPrintForm("FormStampaBrogliaccio", parent, true)
{
    UseFormTr(&TFormStampaBrogliaccio::tr);
    // Created before the boxes because the ranges below take their data sources from it. It has
    // the form as parent and is deleted with it.
    m_peg = new budget::TDMPEG(this);
    AddYears(EdtEsercizioInizio, EdtEsercizioFine, "EdtEsercizioInizio", "EdtEsercizioFine");
    // the years chosen narrow the entries the numbers and dates are looked up in
    for (TCVEdit* e : {EdtEsercizioInizio, EdtEsercizioFine})
        connect(e, &TCVEdit::OnExit, this, [this] { NarrowToYears(EdtEsercizioInizio, EdtEsercizioFine); });
    AddNumbers(QT_TR_NOOP(" Numero "), "GBNumero");
    AddDates();

    QGridLayout* kinds = AddBox(QT_TR_NOOP(" Tipi Movimento "), "GBTipiMovimento");
    // The order of this array is the order in which PreparaDati sends the flags, because Kinds is
    // filled from it. Row and column only place a box on the screen and can be changed freely;
    // moving an entry would shift the arguments of the function.
    const struct { const char *name, *caption; int row, col; } boxes[] = {
        {"ChkAccertamenti", QT_TR_NOOP("Accertamenti"), 0, 0}, {"ChkReversali", QT_TR_NOOP("Reversali"), 1, 0},
        {"ChkImpegni", QT_TR_NOOP("Impegni"), 0, 1},           {"ChkMandati", QT_TR_NOOP("Mandati"), 1, 1},
        {"ChkFattEmesse", QT_TR_NOOP("Fatture Emesse"), 2, 1}, {"ChkFattRicevute", QT_TR_NOOP("Fatture Ricevute"), 2, 0},
        {"ChkRettifica", QT_TR_NOOP("Rettifica"), 2, 2},       {"ChkChiusura", QT_TR_NOOP("Chiusura"), 1, 2},
        {"ChkApertura", QT_TR_NOOP("Apertura"), 0, 2}};
    for (const auto& b : boxes) {
        auto* c = TrCaption(new QCheckBox(kinds->parentWidget()), b.caption, tr);
        c->setObjectName(L(b.name));
        kinds->addWidget(c, b.row, b.col);
        Kinds << c;
    }

    // A range "Da"/"A": each link looks its edit (and, with `article`, the article beside the chapter) up
    // in `lookUp` and moves on to the other edit; the edits are checked against `list`.`field`.
    struct Range {
        // `a` and `b` point to the form's own members, which are still null when a range is
        // described and are filled in once the edits have been made.
        const char *caption, *box, *first, *last;
        int digits;
        TCVEdit **a, **b;
        TDataSource *list, *lookUp;
        const char *field, *lookUpField, *mask;
        bool article = false;
    };
    const auto range = [this](const Range& r) {
        QGridLayout* g = AddBox(r.caption, r.box);
        // The range is captured by value, since the temporary passed in is gone when a link is
        // clicked. The edits are reached through `*r.a` and `*r.b` at the click, by which time
        // they exist. The same goes for the article edits, which are created only after this
        // lambda.
        const auto lookUp = [this, r](bool last) {
            TCVEdit* edit = last ? *r.b : *r.a;
            edit->setFocus();
            table::TPar par;
            Entry(par, edit, r.lookUpField);
            if (r.article)
                Entry(par, last ? EdtArtFine : EdtArtInizio, "ART");
            LookUp(r.lookUp, par, last ? *r.a : *r.b);
        };
        // "Da" and "A" are marked in the context of TJournalPrintForm, not of this form, so the
        // links are made with the shared texts.
        WithSharedTexts([&] {
            // The link is named after its edit: "EdtUebInizio" gives "LblUebInizio". The bytes
            // behind constData() live only until the call ends.
            AddLink(g, 0, 0, L(r.first).replace(L("Edt"), L("Lbl")).toLatin1().constData(), QT_TRANSLATE_NOOP("corvan::economic::TJournalPrintForm", "Da"),
                    [lookUp] { lookUp(false); });
            AddLink(g, 1, 0, L(r.last).replace(L("Edt"), L("Lbl")).toLatin1().constData(), QT_TRANSLATE_NOOP("corvan::economic::TJournalPrintForm", "A"),
                    [lookUp] { lookUp(true); });
        });
        *r.a = AddEdit(g, 0, 1, r.first, r.digits, true, r.list, r.field);
        *r.b = AddEdit(g, 1, 1, r.last, r.digits, true, r.list, r.field);
        if (r.mask)
            for (TCVEdit* e : {*r.a, *r.b}) {
                // Ledger codes contain letters, so any validator set by AddEdit is removed and the
                // mask alone governs what can be typed.
                e->setValidator(nullptr);
                e->SetEditMask(L(r.mask));
            }
        // The edits take column 1 and the articles column 2, so the spare width goes to the right
        // of them.
        g->setColumnStretch(3, 1);
        return g;
    };
    TDataSource* chapters = m_peg->DSAnagraficaCapitoli;
    range({QT_TR_NOOP(" Ueb "), "GBUeb", "EdtUebInizio", "EdtUebFine", 7, &EdtUebInizio, &EdtUebFine, m_peg->DsAnagraficaUEB,
           m_peg->DsAnagraficaUEB, "UEB", "UEB", nullptr});
    QGridLayout* chapter = range({QT_TR_NOOP(" Capitolo/Articolo "), "GBCapitolo", "EdtCapInizio", "EdtCapFine", 8, &EdtCapInizio, &EdtCapFine,
                                  chapters, chapters, "CAP", "CAP", nullptr, true});
    EdtArtInizio = AddEdit(chapter, 0, 2, "EdtArtInizio", 3, true, chapters, "ART");
    EdtArtFine = AddEdit(chapter, 1, 2, "EdtArtFine", 3, true, chapters, "ART");
    // the ledgers are those of the chart; the accounts, numbers kept as text, are taken as typed
    range({QT_TR_NOOP(" Mastro Dare "), "GBMastroDare", "EdtMastroDareInizio", "EdtMastroDareFine", 0, &EdtMastroDareInizio, &EdtMastroDareFine,
           m_peg->DSMastro, chapters, "MASTRO", "MASTRODARE", ">aaaa"});
    // Without a list the edits are not checked against one, but their links still search the
    // chapters by CONTODARE.
    range({QT_TR_NOOP(" Conto Dare "), "GBContoDare", "EdtContoDareInizio", "EdtContoDareFine", 4, &EdtContoDareInizio, &EdtContoDareFine, nullptr,
           chapters, nullptr, "CONTODARE", nullptr});
    range({QT_TR_NOOP(" Mastro Avere"), "GBMastroAvere", "EdtMastroAvereInizio", "EdtMastroAvereFine", 0, &EdtMastroAvereInizio,
           &EdtMastroAvereFine, m_peg->DSMastro, chapters, "MASTRO", "MASTROAVERE", ">aaaa"});
    range({QT_TR_NOOP(" Conto Avere "), "GBContoAvere", "EdtContoAvereInizio", "EdtContoAvereFine", 4, &EdtContoAvereInizio, &EdtContoAvereFine,
           nullptr, chapters, nullptr, "CONTOAVERE", nullptr});
    // The second text of each pair is the column name that GetValue returns, and PreparaDati puts
    // it straight into the sort order.
    RGOrdinamento = AddRadio(QT_TR_NOOP(" Ordinato per "), "RGOrdinamento",
                             {{QT_TR_NOOP("Numero"), "NUMREG"}, {QT_TR_NOOP("Capitolo"), "CAP"}, {QT_TR_NOOP("Ueb"), "UEB"}, {QT_TR_NOOP("Conto"), "CONTO"}});
    RGOrdinamento->SetColumns(4);
    Criteria()->addStretch(1);
}

// Called here, while this class is still whole, so that a virtual call made from done() still
// reaches the overrides of this form, such as CloseData. From the destructor of the base it would
// not.
TFormStampaBrogliaccio::~TFormStampaBrogliaccio() { done(QDialog::Rejected); }

void TFormStampaBrogliaccio::ShowForm(const QString& caption, const QString& user)
{
    // Declared before the form, so it is destroyed after it and exists for the form's whole life.
    TDMEconomica dm(nullptr, budget::BudgetSession(), budget::BudgetProc());
    TFormStampaBrogliaccio form;
    Run(form, caption, user);
}

QString TFormStampaBrogliaccio::TemplateName() const { return L("RptBrogliaccio.rtm"); }

void TFormStampaBrogliaccio::OnShow()
{
    CEPrimaNotaMov->open();
    CFAnno->open();
    for (TCVOraQuery* list : {m_peg->CfAnagraficaUEB, m_peg->CfAnagraficaCapitoli, m_peg->CfMastro, m_peg->CfConto})
        list->open();
    // the first year after the last one closed
    bool ok = false;
    // A missing, non-numeric or zero option counts as no closed year. An option of "2022" proposes
    // 2023.
    const int closed = print::PrintOptions().option(L("ESERCONSCHIUSO")).value_or(QString()).trimmed().toInt(&ok);
    // without the option, the last year that has entries
    const int year = ok && closed > 0 ? closed + 1 : EntryYears(CEPrimaNotaMov).second;
    // With neither a closed year nor entries there is nothing to propose, and the year edits are
    // left alone.
    if (year > 0)
        for (TCVEdit* e : {EdtEsercizioInizio, EdtEsercizioFine})
            e->SetText(QString::number(year));
    // every kind at the opening, so that the journal proposed prints as it stands
    for (QCheckBox* k : Kinds)
        k->setChecked(true);
    // Comes last because it reads the years just set and needs the lists opened above.
    Abbandona();
}

void TFormStampaBrogliaccio::Abbandona()
{
    // With no entries there are no years or numbers to propose, so these edits are emptied and -1
    // is passed in place of both years.
    if (CEPrimaNotaMov->isEmpty()) {
        for (TCVEdit* e : {EdtEsercizioInizio, EdtEsercizioFine, EdtNumeroInizio, EdtNumeroFine})
            e->SetText(QString());
        DefaultRanges(-1, -1);
    } else {
        DefaultRanges(YearOf(EdtEsercizioInizio), YearOf(EdtEsercizioFine));
    }
    // every other range from the smallest to the greatest of its list
    for (TCVEdit* e : {EdtUebInizio, EdtCapInizio, EdtArtInizio, EdtMastroDareInizio, EdtMastroAvereInizio})
        e->SelectFirstValue();
    for (TCVEdit* e : {EdtUebFine, EdtCapFine, EdtArtFine, EdtMastroDareFine, EdtMastroAvereFine})
        e->SelectLastValue();
    // account numbers are kept as text: the range takes in every number of four digits
    for (TCVEdit* e : {EdtContoDareInizio, EdtContoAvereInizio})
        e->SetText(L("0"));
    // As text, "0" sorts before "0001" and "9999" after "9998", so the two ends enclose every
    // four-digit account.
    for (TCVEdit* e : {EdtContoDareFine, EdtContoAvereFine})
        e->SetText(L("9999"));
}

bool TFormStampaBrogliaccio::Check()
{
    if (!table::CheckMandatoryEdits(this))
        return false;
    bool kind = false;
    for (QCheckBox* c : Kinds)
        kind = kind || c->isChecked();
    // The general check above does not cover the checkboxes, so at least one kind is required
    // here, together with both dates. Either lack gives the same message as an empty mandatory
    // edit.
    if (!kind || EdtDataInizio->IsEmpty() || EdtDataFine->IsEmpty()) {
        ShowMsgDlg(windowTitle(), table::MandatoryMessage(), IconWarning, BtnOk);
        return false;
    }
    return true;
}

bool TFormStampaBrogliaccio::PreparaDati()
{
    // The function reads its arguments by position: these twenty values, then the nine flags, the
    // session code and the closing "?". The order is not that of the screen, where the Ueb comes
    // before the chapter and each ledger is followed by its account.
    QStringList args{EdtEsercizioInizio->GetText(), EdtEsercizioFine->GetText(), EdtNumeroInizio->GetText(), EdtNumeroFine->GetText(),
                     EdtDataInizio->GetText(),      EdtDataFine->GetText(),      EdtCapInizio->GetText(),    EdtCapFine->GetText(),
                     EdtArtInizio->GetText(),       EdtArtFine->GetText(),       EdtUebInizio->GetText(),    EdtUebFine->GetText(),
                     EdtMastroDareInizio->GetText(), EdtMastroDareFine->GetText(), EdtMastroAvereInizio->GetText(), EdtMastroAvereFine->GetText(),
                     EdtContoDareInizio->GetText(), EdtContoDareFine->GetText(), EdtContoAvereInizio->GetText(), EdtContoAvereFine->GetText()};
    for (QString& a : args)
        a = a.trimmed();
    for (QCheckBox* c : Kinds)
        args << (c->isChecked() ? L("S") : L("N"));
    args << GetSessionCode() << L("?");
    // The year leads, so that equal numbers of different years do not mix, and the entry number
    // and its element settle the ties. Sorting by chapter gives "ESER;CAP;NUMREG;NUMELEM". Sorting
    // by number names NUMREG twice, and the second mention changes nothing.
    return OpenRows(L("fnVWPRNCEBrogliaccio"), args, L("ESER;") + RGOrdinamento->GetValue() + L(";NUMREG;NUMELEM"));
}

void TFormStampaBrogliaccio::CloseData()
{
    TJournalPrintForm::CloseData();
    // These are the four lists of m_peg that OnShow opened, closed once the base has finished with
    // its own data.
    for (TCVOraQuery* list : {m_peg->CfAnagraficaUEB, m_peg->CfAnagraficaCapitoli, m_peg->CfMastro, m_peg->CfConto})
        list->close();
}

} // namespace corvan::economic
