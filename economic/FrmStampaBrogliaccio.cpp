#include "economic/FrmStampaBrogliaccio.h"

#include "core/base/MsgDlg.h"
#include "core/controls/CVDBDateTime.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/table/FormTable.h"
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

TFormStampaBrogliaccio::TFormStampaBrogliaccio(QWidget* parent) : TJournalPrintForm("FormStampaBrogliaccio", parent)
{
    UseFormTr(&TFormStampaBrogliaccio::tr);
    CEPrimaNotaMov->setObjectName(L("CEPrimaNotaBrogl"));
    AddYears(EdtEsercizioInizio, EdtEsercizioFine, "EdtEsercizioInizio", "EdtEsercizioFine");
    AddNumbers(QT_TR_NOOP(" Numero "), "GBNumero");
    AddDates();

    QGridLayout* kinds = AddBox(QT_TR_NOOP(" Tipi Movimento "), "GBTipiMovimento");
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

    const auto range = [this](const char* caption, const char* box, const char* first, const char* last, int digits, TCVEdit*& a, TCVEdit*& b,
                              const char* mask = nullptr) {
        QGridLayout* g = AddBox(caption, box);
        WithSharedTexts([&] {
            AddLabel(g, 0, 0, "", QT_TRANSLATE_NOOP("corvan::economic::TJournalPrintForm", "Da"));
            AddLabel(g, 1, 0, "", QT_TRANSLATE_NOOP("corvan::economic::TJournalPrintForm", "A"));
        });
        a = AddEdit(g, 0, 1, first, digits, true);
        b = AddEdit(g, 1, 1, last, digits, true);
        if (mask)
            for (TCVEdit* e : {a, b}) {
                e->setValidator(nullptr);
                e->SetEditMask(L(mask));
            }
        g->setColumnStretch(3, 1);
        return g;
    };
    range(QT_TR_NOOP(" Ueb "), "GBUeb", "EdtUebInizio", "EdtUebFine", 7, EdtUebInizio, EdtUebFine);
    QGridLayout* chapter = range(QT_TR_NOOP(" Capitolo/Articolo "), "GBCapitolo", "EdtCapInizio", "EdtCapFine", 8, EdtCapInizio, EdtCapFine);
    EdtArtInizio = AddEdit(chapter, 0, 2, "EdtArtInizio", 3, true);
    EdtArtFine = AddEdit(chapter, 1, 2, "EdtArtFine", 3, true);
    range(QT_TR_NOOP(" Mastro Dare "), "GBMastroDare", "EdtMastroDareInizio", "EdtMastroDareFine", 0, EdtMastroDareInizio, EdtMastroDareFine, ">aaaa");
    range(QT_TR_NOOP(" Conto Dare "), "GBContoDare", "EdtContoDareInizio", "EdtContoDareFine", 4, EdtContoDareInizio, EdtContoDareFine);
    range(QT_TR_NOOP(" Mastro Avere"), "GBMastroAvere", "EdtMastroAvereInizio", "EdtMastroAvereFine", 0, EdtMastroAvereInizio, EdtMastroAvereFine,
          ">aaaa");
    range(QT_TR_NOOP(" Conto Avere "), "GBContoAvere", "EdtContoAvereInizio", "EdtContoAvereFine", 4, EdtContoAvereInizio, EdtContoAvereFine);
    RGOrdinamento = AddRadio(QT_TR_NOOP(" Ordinato per "), "RGOrdinamento",
                             {{QT_TR_NOOP("Numero"), "NUMREG"}, {QT_TR_NOOP("Capitolo"), "CAP"}, {QT_TR_NOOP("Ueb"), "UEB"}, {QT_TR_NOOP("Conto"), "CONTO"}});
    RGOrdinamento->SetColumns(4);
    Criteria()->addStretch(1);
}

TFormStampaBrogliaccio::~TFormStampaBrogliaccio() { done(QDialog::Rejected); }

void TFormStampaBrogliaccio::ShowForm(const QString& caption, const QString& user)
{
    TFormStampaBrogliaccio form;
    Run(form, caption, user);
}

QString TFormStampaBrogliaccio::TemplateName() const { return L("RptBrogliaccio.rtm"); }

void TFormStampaBrogliaccio::OnShow()
{
    CEPrimaNotaMov->open();
    CFAnno->open();
    // the first year after the last one closed
    bool ok = false;
    const int closed = print::PrintOptions().option(L("ESERCONSCHIUSO")).value_or(QString()).trimmed().toInt(&ok);
    // without the option, the last year that has entries
    const int year = ok && closed > 0 ? closed + 1 : EntryYears(CEPrimaNotaMov).second;
    if (year > 0)
        for (TCVEdit* e : {EdtEsercizioInizio, EdtEsercizioFine})
            e->SetText(QString::number(year));
    // every kind at the opening, so that the journal proposed prints as it stands
    for (QCheckBox* k : Kinds)
        k->setChecked(true);
    Abbandona();
}

void TFormStampaBrogliaccio::Abbandona()
{
    if (CEPrimaNotaMov->isEmpty()) {
        for (TCVEdit* e : {EdtEsercizioInizio, EdtEsercizioFine, EdtNumeroInizio, EdtNumeroFine})
            e->SetText(QString());
        DefaultRanges(-1, -1);
    } else {
        DefaultRanges(YearOf(EdtEsercizioInizio), YearOf(EdtEsercizioFine));
    }
    // every other range from the smallest to the greatest of its list
    const struct { TCVEdit *first, *last; const char* sql; } lists[] = {
        {EdtUebInizio, EdtUebFine, "SELECT MIN(UEB), MAX(UEB) FROM CFANAGRAFICAUEB"},
        {EdtCapInizio, EdtCapFine, "SELECT MIN(CAP), MAX(CAP) FROM CFANAGRAFICACAPITOLI"},
        {EdtArtInizio, EdtArtFine, "SELECT MIN(ART), MAX(ART) FROM CFANAGRAFICACAPITOLI"},
        {EdtMastroDareInizio, EdtMastroDareFine, "SELECT MIN(MASTRO), MAX(MASTRO) FROM CFCONTICONTABECONOMICA"},
        {EdtMastroAvereInizio, EdtMastroAvereFine, "SELECT MIN(MASTRO), MAX(MASTRO) FROM CFCONTICONTABECONOMICA"}};
    for (const auto& l : lists) {
        TCVOraQuery edges(Session(), L(l.sql));
        edges.open();
        l.first->SetText(edges.isEmpty() ? QString() : edges.fieldAt(0)->asString());
        l.last->SetText(edges.isEmpty() ? QString() : edges.fieldAt(1)->asString());
    }
    // account numbers are kept as text: the range takes in every number of four digits
    for (TCVEdit* e : {EdtContoDareInizio, EdtContoAvereInizio})
        e->SetText(L("0"));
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
    if (!kind || EdtDataInizio->IsEmpty() || EdtDataFine->IsEmpty()) {
        ShowMsgDlg(windowTitle(), table::MandatoryMessage(), IconWarning, BtnOk);
        return false;
    }
    return true;
}

bool TFormStampaBrogliaccio::PreparaDati()
{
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
    return OpenRows(L("fnVWPRNCEBrogliaccio"), args, L("ESER;") + RGOrdinamento->GetValue() + L(";NUMREG;NUMELEM"));
}

} // namespace corvan::economic
