/*
 * Prints the expense statements by imputation from one filtered read of the view
 * VWPRNECRENDICPERIMPUTS. The radio group RGScelta steers the whole form: SceltaChanged fills and
 * enables the edits of its kind, Check tests the input, and PreparaDati turns the same edits into
 * a condition with bound values. PreparaDati does no testing of its own, so it relies on Check
 * having passed. The dataset CFTestata carries the result: HasData looks at it, Pipelines hands it
 * to the report and CloseData closes it.
 */
#include "petty_cash/FrmStampaRendBECImp.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/CVRadioGroup.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/main/FrmDMMain.h"
#include "core/table/FormTable.h"
#include "print/DataSetPipeline.h"
#include "petty_cash/PettyCashForms.h"

#include <QDate>
#include <QGridLayout>
#include <QVBoxLayout>

namespace corvan::petty_cash {

using controls::TCVEdit;

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// Text that is not a full date, such as a half-filled mask, gives an invalid QDate, which Check
// refuses.
QDate DateOf(const TCVEdit* e) { return QDate::fromString(e->GetText().trimmed(), L("dd/MM/yyyy")); }

} // namespace

TFormStampaRendBECImp::TFormStampaRendBECImp(QWidget* parent)
    : print::TPrintForm("FormStampaRendBECImp", true, PettyCashSession(), PettyCashProc(), L("pkEconomatoSpese"), parent)
{
    // The captions below are merely marked by QT_TR_NOOP, in this class's translation context, so
    // the base needs this class's tr to translate them.
    UseTr(&TFormStampaRendBECImp::tr);
    CFTestata = new TCVOraTable(Session(), QString(), this);
    CFTestata->setObjectName(L("CFTestata"));
    TypeColumns(CFTestata, { L("IMPORTO") }, { L("DTABEC"), L("DTAFAT") }, { L("NUMREND"), L("CAP"), L("ART"), L("NUMIMP"), L("NUMERO") });
    QGridLayout* year = AddBox(QT_TR_NOOP("Esercizio"), "GBEser");
    CBEser = AddEdit(year, 0, 1, "CBEser", 4, true);
    RGScelta = AddRadio(QT_TR_NOOP("Ricerca per"), "RGScelta", { { QT_TR_NOOP("Capitolo"), "C" }, { QT_TR_NOOP("Numero"), "N" }, { QT_TR_NOOP("Data"), "D" } });
    RGScelta->SetColumns(3);
    QGridLayout* chapters = AddBox(QT_TR_NOOP("Capitolo / Articolo"), "GBCap");
    // Side 0 is the row of the lower end, side 1 that of the upper; the conditional yields the
    // address of the member to fill, so one loop sets the four edits.
    for (int side = 0; side < 2; ++side) {
        AddLabel(chapters, side, 0, side ? "LblCapFin" : "LblCapIn", side ? QT_TR_NOOP("A Cap.") : QT_TR_NOOP("Da Cap."));
        *(side ? &EdtCapFin : &EdtCapIn) = AddEdit(chapters, side, 1, side ? "EdtCapFin" : "EdtCapIn", 8, true);
        *(side ? &EdtArtFin : &EdtArtIn) = AddEdit(chapters, side, 2, side ? "EdtArtFin" : "EdtArtIn", 3, true);
    }
    QGridLayout* numbers = AddBox(QT_TR_NOOP("Rendiconto"), "GBNum");
    AddLabel(numbers, 0, 0, "LblNumIn", QT_TR_NOOP("Da"));
    EdtNumIn = AddEdit(numbers, 0, 1, "EdtNumIn", 9, true);
    AddLabel(numbers, 0, 2, "LblNumFin", QT_TR_NOOP("A"));
    EdtNumFin = AddEdit(numbers, 0, 3, "EdtNumFin", 9, true);
    QGridLayout* dates = AddBox(QT_TR_NOOP("Data Buono"), "GBData");
    AddLabel(dates, 0, 0, "LblDataIn", QT_TR_NOOP("Dal"));
    EdtDataIn = AddEdit(dates, 0, 1, "EdtDataIn", 0, true);
    AddLabel(dates, 0, 2, "LblDataFin", QT_TR_NOOP("Al"));
    EdtDataFin = AddEdit(dates, 0, 3, "EdtDataFin", 0, true);
    for (TCVEdit* e : { EdtDataIn, EdtDataFin })
        e->SetEditMask(L("99/99/9999"));
    WarnOfIncoherentDates(this, EdtDataIn, EdtDataFin);
    connect(RGScelta, &controls::TCVRadioGroup::OnChange, this, [this] { SceltaChanged(); });
    Criteria()->addStretch(1);
}

// Called here because this class's overrides and CFTestata still exist; from the base's destructor
// a virtual call would no longer reach them.
TFormStampaRendBECImp::~TFormStampaRendBECImp() { done(QDialog::Rejected); }

void TFormStampaRendBECImp::ShowForm(const QString& caption, const QString& user)
{
    TFormStampaRendBECImp form;
    Run(form, caption, user);
}

QString TFormStampaRendBECImp::TemplateName() const { return L("RptRendBECImp.rtm"); }

// The article takes the last three digits: chapter 12, article 5 gives 12005, and chapter 12,
// article 999 still sorts before 13000. This holds while the article stays below 1000, which the
// three-character edits ensure. Text that is no number counts as 0.
qint64 TFormStampaRendBECImp::ChapterKey(const QString& chapter, const QString& article)
{
    return chapter.trimmed().toLongLong() * 1000 + article.trimmed().toLongLong();
}

void TFormStampaRendBECImp::OnShow() { Abbandona(); }

void TFormStampaRendBECImp::Abbandona()
{
    {
        // With the signal blocked, SceltaChanged runs once, through the call below, and it runs
        // also when item 0 was chosen already.
        const QSignalBlocker quiet(RGScelta);
        RGScelta->SetItemIndex(0);
    }
    SceltaChanged();
}

// Sets the year back to its default as well, so a year typed before the choice was changed is
// lost.
void TFormStampaRendBECImp::SceltaChanged()
{
    const QString choice = RGScelta->GetValue();
    // The newest year that has vouchers; with an empty table the year of the work date stands in.
    const QString newest = FirstValue(Session(), L("SELECT MAX(ESER) FROM ECBECSPESA"));
    const QDate work = CurrentWorkDate();
    CBEser->SetText(newest.isEmpty() ? QString::number(work.year()) : newest);
    // Taken from the edit after it is set, so the ranges looked up below belong to the year on
    // show.
    const QVariantList year { CBEser->GetText().toLongLong() };
    for (TCVEdit* e : { EdtCapIn, EdtArtIn, EdtCapFin, EdtArtFin, EdtNumIn, EdtNumFin, EdtDataIn, EdtDataFin })
        e->SetText(QString());
    if (choice == QLatin1String("C")) {
        // the first and last chapter of the year's statements
        const qint64 first = FirstValue(Session(), L("SELECT MIN(CHIAVECAP) FROM VWPRNECRENDICPERIMPUTS WHERE ESER = :ESER"), year).toLongLong();
        const qint64 last = FirstValue(Session(), L("SELECT MAX(CHIAVECAP) FROM VWPRNECRENDICPERIMPUTS WHERE ESER = :ESER"), year).toLongLong();
        // without statements the whole range, so that the print can say it found nothing
        EdtCapIn->SetText(QString::number(last > 0 ? first / 1000 : 0));
        // Undoes ChapterKey: 12005 gives chapter 12 by the division and article 5 by the
        // remainder.
        EdtArtIn->SetText(QString::number(last > 0 ? first % 1000 : 0));
        EdtCapFin->SetText(QString::number(last > 0 ? last / 1000 : 99999999));
        EdtArtFin->SetText(QString::number(last > 0 ? last % 1000 : 999));
    } else if (choice == QLatin1String("N")) {
        EdtNumIn->SetText(FirstValue(Session(), L("SELECT MIN(NUMREND) FROM ECBECSPESA WHERE ESER = :ESER"), year));
        EdtNumFin->SetText(FirstValue(Session(), L("SELECT MAX(NUMREND) FROM ECBECSPESA WHERE ESER = :ESER"), year));
    } else {
        EdtDataIn->SetText(L("01/01/%1").arg(work.year()));
        EdtDataFin->SetText(work.toString(L("dd/MM/yyyy")));
    }
    // The edits of the other two kinds stay empty and disabled; PreparaDati does not read them.
    for (TCVEdit* e : { EdtCapIn, EdtArtIn, EdtCapFin, EdtArtFin })
        e->setEnabled(choice == QLatin1String("C"));
    for (TCVEdit* e : { EdtNumIn, EdtNumFin })
        e->setEnabled(choice == QLatin1String("N"));
    for (TCVEdit* e : { EdtDataIn, EdtDataFin })
        e->setEnabled(choice == QLatin1String("D"));
}

bool TFormStampaRendBECImp::Check()
{
    if (!table::CheckMandatoryEdits(this))
        return false;
    const int year = YearOf(CBEser);
    bool ok = year > 0;
    // Both dates have to fall in the chosen year: for 2023, a range from 01/12/2022 to 31/01/2023
    // is refused. Chapters and numbers get no such test here, and a lower end above the upper one
    // finds no rows.
    if (ok && RGScelta->GetValue() == QLatin1String("D")) {
        const QDate from = DateOf(EdtDataIn), to = DateOf(EdtDataFin);
        ok = from.isValid() && to.isValid() && from.year() == year && to.year() == year;
    }
    if (!ok)
        ShowMsgDlg(windowTitle(), tr("Campi obbligatori non inseriti o errati o incongruenti"), IconWarning, BtnOk);
    return ok;
}

// The year is a fixed part of the condition and the chosen kind adds a range with both ends
// included. The three kinds share the parameter names DA and A, so exactly one branch may bind
// them.
bool TFormStampaRendBECImp::PreparaDati()
{
    QString condition = L("ESER = :ESER");
    QVariantHash values { { L("ESER"), YearOf(CBEser) } };
    const QString choice = RGScelta->GetValue();
    if (choice == QLatin1String("C")) {
        condition += L(" AND CHIAVECAP >= :DA AND CHIAVECAP <= :A");
        values.insert(L("DA"), ChapterKey(EdtCapIn->GetText(), EdtArtIn->GetText()));
        values.insert(L("A"), ChapterKey(EdtCapFin->GetText(), EdtArtFin->GetText()));
    } else if (choice == QLatin1String("N")) {
        condition += L(" AND NUMREND >= :DA AND NUMREND <= :A");
        values.insert(L("DA"), EdtNumIn->GetText().trimmed().toLongLong());
        values.insert(L("A"), EdtNumFin->GetText().trimmed().toLongLong());
    } else {
        condition += L(" AND DTABEC >= :DA AND DTABEC <= :A");
        // The edit shows 05/03/2024 while the value goes out as 2024-03-05; the display format
        // must not reach the query.
        values.insert(L("DA"), DateOf(EdtDataIn).toString(Qt::ISODate));
        values.insert(L("A"), DateOf(EdtDataFin).toString(Qt::ISODate));
    }
    return OpenOnView(CFTestata, L("VWPRNECRENDICPERIMPUTS"), L("ESER;NUMREND;CAP;ART;NUMIMP;NUMERO"), L("IDBECSPESA"),
        { L("DESCASSA"), L("DESATTOMAND"), L("DESANAGRCAP"), L("OGGETTO"), L("DESATTOIMP") }, condition, values);
}

// A dataset that is not open counts as having no data, and its rows are not asked for.
bool TFormStampaRendBECImp::HasData() { return CFTestata->active() && !CFTestata->isEmpty(); }

// The report sees the rows of CFTestata under the name DBTestata, so a renamed pipeline has to be
// renamed in the template too. CFTestata itself stays a child of the form.
std::vector<std::unique_ptr<report::DataPipeline>> TFormStampaRendBECImp::Pipelines()
{
    std::vector<std::unique_ptr<report::DataPipeline>> p;
    p.push_back(std::make_unique<report::DataSetPipeline>(L("DBTestata"), CFTestata));
    return p;
}

void TFormStampaRendBECImp::CloseData() { CFTestata->close(); }

} // namespace corvan::petty_cash
