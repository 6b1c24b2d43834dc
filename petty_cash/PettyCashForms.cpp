/*
 * Enters the petty cash forms and the assessment picker in the CommandDispatcher by name and holds
 * the helpers those forms share. Queries and stored calls go through the session and procedure of
 * TDMGestGenerale; while that module does not exist both are null, which QueryRows and
 * ShowWriteNote accept. RunForm shows a form modally or hands it to the driver kept in g_driver.
 * The helpers for movements, invoices and cost centres work on datasets of TDMEconomato that other
 * callers share, so their open state, filter and current row matter after the call.
 */
#include "petty_cash/PettyCashForms.h"

#include "values/Formats.h"
#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/main/FrmDMMain.h"
#include "petty_cash/data/DMEconomato.h"
#include "core/data/CVOraQuery.h"
#include "core/data/StoredCall.h"
#include "core/table/DataSetHelpers.h"
#include "core/table/FrmLookUp.h"
#include "core/menu/CommandDispatcher.h"
#include "print/PrintClass.h"
#include "movements/DMGestGenerale.h"
#include "expenditure/FrmDlgImpBEc.h"
#include "petty_cash/FrmDlgAccBEc.h"
#include "petty_cash/FrmBecSpesa.h"
#include "petty_cash/FrmCausaliEconomato.h"
#include "petty_cash/FrmGestCassa.h"
#include "petty_cash/FrmConfRendiconto.h"
#include "petty_cash/FrmDlgAccBEc.h"
#include "petty_cash/FrmPrelCassa.h"
#include "petty_cash/FrmStampaAnticipazBEC.h"
#include "petty_cash/FrmStampaBEC.h"
#include "petty_cash/FrmStampaBEcSpesa.h"
#include "petty_cash/FrmStampaRendBECImp.h"

#include "core/data/DataSet.h"

#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QPixmap>

namespace corvan::petty_cash {

namespace {
// Shared by the whole module; while it is empty, RunForm uses the ordinary modal loop.
FormDriver g_driver;
QString L(const char* s) { return QString::fromUtf8(s); }
}

void RegisterPettyCashDialogs()
{
    // the assessment picker, opened by name from the revenue: (IDACC, kind) in and IDACC out, or
    // (list of assessments, kind) in and the chosen one's IDACC, NUMACC, IDCAPITOLO, ART, CAP, DESESTESA,
    // IMPINI, DTAACC and ESER after them
    CommandDispatcher::instance().RegisterDialog(L("TFormDlgAccBEc.ShowForm"), [](QVariantList& io) {
        // The kind is at position 1 in both forms of the call, so it can be read before they are
        // told apart.
        const QString kind = io.value(1).toString();
        // The first value tells the forms apart: an id held as text gives no QObject, the cast
        // yields null and the code goes on to the plain picker below.
        if (auto* list = qobject_cast<TCVOraQuery*>(io.value(0).value<QObject*>())) {
            QString idAcc, numAcc, idCapitolo, art, cap, desEstesa, impIni, dtaAcc, eser;
            const int result = TFormDlgAccBEc::ShowForm(list, idAcc, numAcc, kind, idCapitolo, art, cap, desEstesa, impIni, dtaAcc, eser);
            // The list is rebuilt with the two inputs at 0 and 1, IDACC at 2 and so on up to ESER
            // at 10; callers read by these positions. It is written whatever the dialog returned,
            // so the result says whether a choice was made.
            io = {io.value(0), kind, idAcc, numAcc, idCapitolo, art, cap, desEstesa, impIni, dtaAcc, eser};
            return result;
        }
        QString idAcc = io.value(0).toString();
        const int result = TFormDlgAccBEc::ShowForm(idAcc, kind);
        io = {idAcc, kind};
        return result;
    });
}

// The names are the keys by which commands find the forms, so a changed name breaks its callers
// without a compile error. It also registers the dialogs and sets the print opener of the voucher
// forms.
void RegisterPettyCashForms()
{
    auto& d = CommandDispatcher::instance();
    // The stored lambda captures the function pointer by value, since it outlives this function;
    // the reference to the dispatcher is used during registration alone.
    const auto withRights = [&d](const char* name, void (*show)(const QString&, const QString&, const QString&)) {
        d.RegisterShowForm(QString::fromLatin1(name), [show](const ShowFormArgs& a) {
            show(a.caption, a.user, a.rights);
            return QVariant();
        });
    };
    withRights("TFormCausaliEconomato.ShowForm", &TFormCausaliEconomato::ShowForm);
    withRights("TFormGestCassa.ShowForm", &TFormGestCassa::ShowForm);
    withRights("TFormBecSpesa.ShowForm", &TFormBecSpesa::ShowForm);
    withRights("TFormBecEntrata.ShowForm", &TFormBecEntrata::ShowForm);
    withRights("TFormPrelCassa.ShowForm", &TFormPrelCassa::ShowForm);
    // For forms whose ShowForm has no rights parameter; the rights in the arguments are not passed
    // on.
    const auto plain = [&d](const char* name, void (*show)(const QString&, const QString&)) {
        d.RegisterShowForm(QString::fromLatin1(name), [show](const ShowFormArgs& a) {
            show(a.caption, a.user);
            return QVariant();
        });
    };
    plain("TFormStampaBEcSpesa.ShowForm", &TFormStampaBEcSpesa::ShowForm);
    // Revenue names lead to a second static function of the class that serves the expense side,
    // here and for three more names below.
    plain("TFormStampaBEcEntrata.ShowForm", &TFormStampaBEcSpesa::ShowFormEntrata);
    plain("TFormConfRendiconto.ShowForm", &TFormConfRendiconto::ShowForm);
    plain("TFormRevEconomato.ShowForm", &TFormConfRendiconto::ShowFormRev);
    plain("TFormStampaRendBECImp.ShowForm", &TFormStampaRendBECImp::ShowForm);
    plain("TFormStampaBEC.ShowForm", &TFormStampaBEC::ShowForm);
    plain("TFormStampaBECEn.ShowForm", &TFormStampaBEC::ShowFormEn);
    plain("TFormStampaAnticipazBEC.ShowForm", &TFormStampaAnticipazBEC::ShowForm);
    plain("TFormStampaGestAgCont.ShowForm", &TFormStampaAnticipazBEC::ShowFormAgCont);
    RegisterPettyCashDialogs();
    // the voucher forms print their voucher through the voucher print
    TFormBec::SetPrintOpener([](TFormBec::Side side, const QString& caption, const QString& user, const QString& number, const QString& year) {
        TFormStampaBEC::ShowVoucher(side == TFormBec::Side::Entrata, caption, user, number, year);
    });
}

// Null until TDMGestGenerale has an instance, so it is asked for at each use and not kept.
TCVOraSession* PettyCashSession()
{
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    return g ? g->Session() : nullptr;
}

TCVStoredProc* PettyCashProc()
{
    movements::TDMGestGenerale* g = movements::TDMGestGenerale::instance();
    return g ? g->Proc() : nullptr;
}

// Gives back the former driver, so that a caller can set its own for a while and then restore the
// old one.
FormDriver SetFormDriver(FormDriver driver)
{
    FormDriver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

// With a driver the form is shown without a modal loop and the driver works on it; the value
// returned is then the driver's own, not the dialog's result code.
int RunForm(QDialog& form)
{
    if (!g_driver)
        return form.exec();
    form.show();
    const int result = g_driver(form);
    // A driver may return with the form still open; it is closed here as a cancel, and the result
    // already taken does not change.
    if (form.isVisible())
        form.reject();
    return result;
}

// Returns the first `columns` fields of each row as display text, so `columns` must not exceed the
// fields selected. A null session gives an empty result, which looks the same as a query without
// rows.
std::vector<QStringList> QueryRows(TCVOraSession* session, const QString& sql, const QVariantList& values, int columns)
{
    std::vector<QStringList> out;
    if (!session)
        return out;
    TCVOraQuery q(session, sql);
    const QStringList names = q.paramNames();
    // Values are matched by position with the parameter names the query reports: for ESER = :ESER
    // the list holds just the year. Surplus values are ignored and missing ones leave their
    // parameter unset.
    for (int i = 0; i < names.size() && i < values.size(); ++i)
        q.paramByName(names.at(i)).setValue(values.at(i));
    q.open();
    for (q.first(); !q.eof(); q.next()) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << table::ShownText(q.fieldAt(c));
        out.push_back(row);
    }
    return out;
}

// Empty text when there is no row. MAX or MIN yields one row even over an empty table, so callers
// test the text and not the number of rows.
QString FirstValue(TCVOraSession* session, const QString& sql, const QVariantList& values)
{
    const std::vector<QStringList> rows = QueryRows(session, sql, values, 1);
    return rows.empty() ? QString() : rows.front().at(0).trimmed();
}

// Reads the option ESERCORSO; when the row is missing or blank, or there is no session, the year
// of the work date is used.
QString YearInCourse()
{
    const std::vector<QStringList> rows = QueryRows(PettyCashSession(),
        QStringLiteral("SELECT OPZIONE FROM CFOPZIONI WHERE UPPER(DESOPZIONE) = 'ESERCORSO'"), {}, 1);
    const QString option = rows.empty() ? QString() : rows.front().at(0).trimmed();
    return option.isEmpty() ? QString::number(CurrentWorkDate().year()) : option;
}

// Fields the dataset does not have are passed over. The labels are source texts, translated at the
// moment of the call.
void LabelFields(TDataSet* dataSet, std::initializer_list<std::pair<const char*, const char*>> labels)
{
    if (!dataSet)
        return;
    for (const auto& [field, label] : labels)
        if (TField* f = dataSet->findField(QString::fromLatin1(field)))
            f->setDisplayLabel(QCoreApplication::translate("corvan::ColumnTitles", label));
}

// Looks for the given file under Immagini and then for a stock picture: a missing
// AutoComposLittle2.jpg falls back to AutoComposLittle.jpg, another name to AutoComposizione.jpg.
// The label is returned in each case, so a caller can put it in a layout without a test.
QLabel* WizardPicture(QWidget* parent, const char* name, const QString& file, int width)
{
    auto* image = new QLabel(parent);
    image->setObjectName(QString::fromLatin1(name));
    image->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    const QString shipped = file.startsWith(QStringLiteral("AutoComposLittle"), Qt::CaseInsensitive) ? QStringLiteral("AutoComposLittle.jpg")
                                                                                                      : QStringLiteral("AutoComposizione.jpg");
    QPixmap picture;
    for (const QString& candidate : { file, shipped }) {
        const QString path = print::FindProgramFile(QStringLiteral("Immagini/") + candidate);
        // A file that is found but cannot be read does not end the search; the next candidate is
        // tried.
        if (!path.isEmpty() && picture.load(path))
            break;
    }
    // Without a picture the label is hidden, which leaves no empty frame on the page.
    if (picture.isNull()) {
        image->hide();
        return image;
    }
    // A width of 0 or less keeps the picture's own size; otherwise the height follows in
    // proportion.
    image->setPixmap(width > 0 ? picture.scaledToWidth(width, Qt::SmoothTransformation) : picture);
    image->setFrameShape(QFrame::StyledPanel);
    return image;
}

// The note is read from the procedure object the whole module shares, so call this right after the
// write it belongs to. A blank note shows nothing.
void ShowWriteNote(const QString& caption)
{
    if (TCVStoredProc* proc = PettyCashProc(); proc && !proc->lastNote().trimmed().isEmpty())
        ShowMsgDlg(caption, proc->lastNote(), IconWarning, BtnOk);
}

// True when a movement was chosen. On the expense side the dialog receives `id` itself; on the
// revenue side `id` is written after a choice alone and editFlag plays no part.
bool ChooseMovement(bool expense, const QString& editFlag, const QString& year, QString& id)
{
    if (expense)
        return expenditure::TFormDlgImpBEc::ShowForm(editFlag, QStringLiteral("B"), id, year) == 1;
    ChosenAssessment chosen;
    if (TFormDlgAccBEc::ShowForm(chosen, QStringLiteral("B"), year) != 1)
        return false;
    id = chosen.idAcc;
    return true;
}

// A blank schema name means no split, and the movement is then not looked up. Otherwise the
// movement goes in the first argument for expense and in the second for revenue.
bool ZorakSplitOn(bool expense, const QString& movement)
{
    if (GetSchemaZorak().trimmed().isEmpty())
        return false;
    return expense ? SpacchettPresente(movement, QString(), QStringLiteral("EC")) : SpacchettPresente(QString(), movement, QStringLiteral("EC"));
}

// Narrows the shared invoice query to one party's invoices with an amount still available, lets
// the user pick one and copies its fields into `chosen`. It returns false, with `chosen`
// untouched, when nothing was picked or the party is not a number.
bool ChooseInvoice(QWidget* parent, TDMEconomato* dm, bool expense, const QString& party, const QString& caption, TChosenInvoice& chosen)
{
    TCVOraQuery* invoices = dm->CIFattAcq;
    bool ok = false;
    const qint64 id = party.toLongLong(&ok);
    // Leaves before the shared query is touched, so a missing party does not close a dataset in
    // use.
    if (!ok)
        return false;
    invoices->close();
    // The filter brings in the two parameters, so it has to be set before they are given values,
    // and the values before the query opens.
    invoices->setFilterSql(QStringLiteral("IDCREDDEB = :FIDCREDDEB AND IMPDISP > 0 AND FLACQVEN = :FFLACQVEN"));
    invoices->paramByName(QStringLiteral("FIDCREDDEB")).setValue(id);
    invoices->paramByName(QStringLiteral("FFLACQVEN")).setValue(expense ? QStringLiteral("A") : QStringLiteral("V"));
    invoices->open();
    // the look-up's headings in words
    LabelFields(invoices, { { "NUMFAT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "N° Fattura") },
                              { "DTAFAT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Fattura") },
                              { "DTASCAD", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Scadenza") },
                              { "DTAREG", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Data Registrazione") },
                              { "NUMPROT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Protocollo") },
                              { "ESER", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Esercizio") },
                              { "NOTE", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Note") },
                              { "IMPFATT", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Importo") },
                              { "IMPDISP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Disponibile") } });
    table::TPar par;
    par.AddParam(QString(), QStringLiteral("NUMFAT"), QString(), QStringLiteral("OUT"));
    // Confirming the look-up over an empty list does not count as a choice, since there is no row
    // to read.
    const bool found = table::ShowLookUp(parent, par, dm->DsFattAcq, caption, QString()) && !invoices->isEmpty();
    if (found)
        chosen = { table::Field(invoices, "IDFATT"), table::Field(invoices, "NUMFAT"),
            table::Field(invoices, "DTAFAT"), table::Field(invoices, "DTASCAD"),
            table::Field(invoices, "IMPFATT") };
    // Both outcomes pass here: `chosen` has been copied from the current row by now, and without
    // the reset the next user of the query would still be held to this party and side.
    invoices->close();
    invoices->setFilterSql(QString());
    return found;
}

// Returns the function's outputs, two for revenue and four for expense. An empty list means a
// blank box or year, no procedure, or a failed call.
QStringList CashPosition(TCVStoredProc* proc, bool revenue, const QString& box, const QString& year)
{
    if (!proc || box.trimmed().isEmpty() || year.trimmed().isEmpty())
        return {};
    // Three inputs come first, then one placeholder for each output; the call fills them in place,
    // and so the result starts at index 3.
    QStringList args{box.trimmed(), year.trimmed(), GetSessionCode(), L("?"), L("?")};
    if (!revenue)
        args << L("?") << L("?");
    if (!CallStoredFunction(proc, L("pkGestCassaEcon"), revenue ? L("fnCastECCasseE") : L("fnCastECCasseS"), args))
        return {};
    return args.mid(3);
}

// Fills the labels of a commitment or assessment and returns its chapter id. When the id is blank
// or not in the list the labels are emptied and the returned text is empty, so no details of an
// earlier movement stay on show.
QString ShowMovement(TDMEconomato* dm, bool expense, const QString& id, const TMovementLabels& labels)
{
    // The list is opened on first need and stays open, and locate moves its current row, which
    // others reading the same dataset will notice.
    TCVOraTable* list = expense ? dm->VWFRMCFIMP : dm->VWFRMCFACC;
    if (!list->active())
        list->open();
    const bool found = !id.trimmed().isEmpty() && list->locate(expense ? L("IDIMP") : L("IDACC"), id.trimmed().toLongLong());
    const auto text = [&](const char* field) { return found ? table::Field(list, field) : QString(); };
    // A form may leave out labels it does not have; a null one is skipped.
    const auto set = [](QLabel* l, const QString& t) {
        if (l)
            l->setText(t);
    };
    set(labels.number, text(expense ? "NUMIMP" : "NUMACC"));
    set(labels.year, text("ESER"));
    set(labels.date, text(expense ? "DTAIMP" : "DTAACC"));
    set(labels.amount, found ? FormatCurrency(list->fieldByName(L("IMPINI"))->asAmount()) : QString());
    set(labels.act, found ? table::ShownText(list->fieldByName(L("DESESTESA"))) : QString());
    set(labels.chapter, found ? text("CAP") + L("/") + text("ART") : QString());
    const QString chapter = text("IDCAPITOLO");
    QString description;
    // The description is not in the movement list and takes a query of its own, skipped when no
    // movement, and so no chapter, was found.
    if (!chapter.isEmpty() && dm->Session()) {
        TCVOraQuery q(dm->Session(), L("SELECT DESANAGRCAP FROM VWFRMCFCAPITOLIPEG WHERE IDCAPITOLO = :IDCAPITOLO"));
        q.setMultiLanguageFields({L("DESANAGRCAP")});
        q.paramByName(L("IDCAPITOLO")).setValue(chapter.toLongLong());
        q.open();
        description = q.isEmpty() ? QString() : table::ShownText(q.fieldByName(L("DESANAGRCAP")));
    }
    set(labels.description, description);
    return chapter;
}

// Offers the chapter's own cost centres when it has some, and the full list otherwise. The codes
// '0' and '0000' do not count as own: a chapter with nothing but '0000' gets the full list.
void OfferCentresOf(TDMEconomato* dm, const QString& chapter)
{
    TCVOraQuery* centres = dm->VWFRMCFCENTRIDICOSTORICDES;
    bool own = false;
    bool ok = false;
    const qint64 id = chapter.toLongLong(&ok);
    // A chapter that is not a number, the empty text included, leaves `own` false and so gives the
    // full list.
    if (ok && dm->Session()) {
        TCVOraQuery q(dm->Session(), L("SELECT COUNT(*) AS N FROM CFPEGPERCDC WHERE IDCAPITOLO = :IDCAPITOLO AND CODCDC <> '0' AND CODCDC <> '0000'"));
        q.paramByName(L("IDCAPITOLO")).setValue(id);
        q.open();
        own = !q.isEmpty() && q.fieldByName(L("N"))->asString().toLongLong() > 0;
    }
    centres->close();
    // Replaces the filter of the previous chapter in both cases. The parameter exists with this
    // filter alone, which is why it is bound under the same condition.
    centres->setFilterSql(own ? L("CODCDC IN (SELECT CODCDC FROM CFPEGPERCDC WHERE IDCAPITOLO = :FIDCAPITOLO)") : QString());
    if (own)
        centres->paramByName(L("FIDCAPITOLO")).setValue(id);
    centres->open();
    // the look-up of a line's centre shows headings in words
    LabelFields(centres, { { "CODCDC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Codice") },
                             { "DESCDC", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descr. C.C.R.") },
                             { "CODRESP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Responsabile") },
                             { "DESRESP", QT_TRANSLATE_NOOP("corvan::ColumnTitles", "Descrizione Responsabile") } });
    // Technical columns the user has no need of; a field missing from the dataset is passed over.
    for (const char* hidden : { "ID", "CODSES", "TMSLOCK" })
        if (TField* f = centres->findField(L(hidden)))
            f->setVisible(false);
}

// Warns when `from` is left, and it blocks nothing: the dates stay as typed. Equal dates pass, and
// while either is incomplete there is no message. For 10/03/2024 and 01/03/2024 the message
// appears. With the form as context the connection ends with it, so both edits must live as long
// as the form.
void WarnOfIncoherentDates(QWidget* form, controls::TCVEdit* from, controls::TCVEdit* to)
{
    QObject::connect(from, &controls::TCVEdit::OnExit, form, [form, from, to] {
        const auto date = [](const controls::TCVEdit* e) { return QDate::fromString(e->GetText().trimmed(), QStringLiteral("dd/MM/yyyy")); };
        const QDate first = date(from), last = date(to);
        if (first.isValid() && last.isValid() && last < first)
            ShowMsgDlg(form->windowTitle(), QCoreApplication::translate("corvan::petty_cash::PettyCashForms", "Attenzione le date scelte sono incoerenti"),
                       IconWarning, BtnOk);
    });
}

} // namespace corvan::petty_cash
