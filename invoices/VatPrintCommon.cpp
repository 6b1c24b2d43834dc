/*
 * Supplies what VAT print forms have in common: opening a view with its amounts typed, the month
 * and quarter buttons, the report heading and the output. The period groups are built first, then
 * a mask of ones and zeros shows one group and enables its buttons, and CheckedPosition reads the
 * choice back. Button lists are kept by the caller in period order, because a button's index is
 * its period number less one. The finished document goes to the preview or the printer through
 * SendVatReport.
 */
#include "invoices/VatPrintCommon.h"

#include "base/MsgDlg.h"
#include "values/TextHelpers.h"
#include "core/controls/CVStatusBar.h"
#include "core/controls/Captions.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/Render.h"
#include "print/FrmStampaTabBase.h"
#include "print/PrintClass.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace corvan::invoices {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

// The captions keep the context they were first translated in.
const char* const kContext = "corvan::invoices::TFormStampaLiqIVA";

// The order is that of the calendar, since VatMonthCaption takes the text at month - 1. The texts
// are only marked for translation here; Tr looks them up at each call, so a caption asked for
// again follows the language then in use.
const char* const kMonths[] = {QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", " Gennaio "),
                               QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "Febbraio"),
                               QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "Marzo"),
                               QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "Aprile"),
                               QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "Maggio"),
                               QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "Giugno"),
                               QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "Luglio"),
                               QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "Agosto"),
                               QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "Settembre"),
                               QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "Ottobre"),
                               QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "Novembre"),
                               QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "Dicembre")};
const char* const kQuarters[] = {
    QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "  1°  Trimestre  ( Gennaio-Febbraio-Marzo )"),
    QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "  2°  Trimestre  ( Aprile-Maggio-Giugno )"),
    QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "  3°  Trimestre  ( Luglio-Agosto-Settembre )"),
    QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "  4°  Trimestre  ( Ottobre-Novembre-Dicembre )")};

QString Tr(const char* s) { return QCoreApplication::translate(kContext, s); }

} // namespace

// One list of column names serves whichever view is opened. OpenVatView calls this before open(),
// so that the types are set by the time the rows are read.
void TypeVatAmounts(TCVOraDataSet* d)
{
    for (const char* a : {"IMPONIBILE", "IMPOSTA", "ACCVER", "CREDIVAPREC", "IVAPERACQ", "IVAPERACQPROR", "TOTIVAVENDCOR", "TOTIVACOMP",
                          "TOTIVACRED", "TOTIVADEB", "TOTIVAVERS", "CREDIVASUCC", "DEBIVA", "CREDIVA", "SALDO", "IMPFATT", "IMPPAG",
                          "IMPAPERTO", "IMPLORDO", "TOTIMPIMP", "SUMIMPONIBILE", "SUMIMPOSTA"})
        d->setColumnType(L(a), FieldType::Amount);
}

bool OpenVatView(TCVOraTable* t, const QString& name, const QString& order, const QString& key, const QStringList& languages)
{
    // Closing comes before the name test, so a refused name leaves the table closed rather than
    // showing the rows of the view opened before.
    t->close();
    // The name becomes the table name of a query, so only a plain identifier goes through; blanks
    // around it are dropped both here and below.
    if (!IsSqlIdentifier(name.trimmed()))
        return false;
    t->setLanguageFields(languages);
    TypeVatAmounts(t);
    t->setTableName(name.trimmed());
    t->setOrderFields(order);
    t->setKeyFields(key);
    t->open();
    return true;
}

// Appends RB1 to RB4 to the caller's list, which should arrive empty: the mask and CheckedPosition
// count from its first element. The buttons belong to the box and get no text here;
// VatQuarterCaption gives it.
QGroupBox* AddVatQuarters(QWidget* form, QList<QRadioButton*>& buttons)
{
    auto* box = TrCaptionIn(new QGroupBox(form), QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", " Periodo "), kContext);
    box->setObjectName(L("GBTrimestre"));
    auto* quarters = new QVBoxLayout(box);
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(box);
        r->setObjectName(QStringLiteral("RB%1").arg(i + 1));
        quarters->addWidget(r);
        buttons << r;
    }
    return box;
}

void AddVatPeriodGroups(QWidget* parent, QGroupBox*& months, QList<QRadioButton*>& monthButtons, QGroupBox*& quarters,
                        QList<QRadioButton*>& quarterButtons)
{
    months = TrCaptionIn(new QGroupBox(parent), QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", " Periodo "), kContext);
    months->setObjectName(L("GBMese"));
    auto* grid = new QGridLayout(months);
    for (int i = 0; i < 12; ++i) {
        auto* r = new QRadioButton(months);
        r->setObjectName(QStringLiteral("RG%1").arg(i + 1));
        // Six rows by two columns, filled downwards: August, with i = 7, goes to row 1 of the
        // second column.
        grid->addWidget(r, i % 6, i / 6);
        monthButtons << r;
    }
    quarters = AddVatQuarters(parent, quarterButtons);
}

// A month outside 1 to 12 gives an empty text instead of reading past the table; quarters are
// guarded likewise.
QString VatMonthCaption(int month) { return month >= 1 && month <= 12 ? Tr(kMonths[month - 1]) : QString(); }
QString VatQuarterCaption(int quarter) { return quarter >= 1 && quarter <= 4 ? Tr(kQuarters[quarter - 1]) : QString(); }

// The mask's length selects the group: twelve characters for months, four for quarters. Another
// length hides both groups and leaves the buttons as they were. Either group may be null for a
// form that has only one kind.
void ApplyVatPeriodMask(const QString& mask, QGroupBox* months, const QList<QRadioButton*>& monthButtons, QGroupBox* quarters,
                        const QList<QRadioButton*>& quarterButtons)
{
    if (quarters)
        quarters->setVisible(mask.size() == 4);
    if (months)
        months->setVisible(mask.size() == 12);
    const QList<QRadioButton*>& buttons = mask.size() == 12 ? monthButtons : quarterButtons;
    if ((mask.size() != 12 || !months) && (mask.size() != 4 || !quarters))
        return;
    // The first enabled button becomes the choice: mask "0110" disables the first and fourth
    // quarters, checks the second and leaves the third free to choose. With no '1' in the mask
    // nothing is checked, and CheckedPosition then returns an empty text.
    bool checked = false;
    for (int i = 0; i < buttons.size() && i < mask.size(); ++i) {
        // an exclusive group keeps one checked: clear each button on its own
        buttons[i]->setAutoExclusive(false);
        buttons[i]->setChecked(false);
        // Exclusivity must be back before the button is checked, so that checking it also clears a
        // later button still checked from the previous mask.
        buttons[i]->setAutoExclusive(true);
        buttons[i]->setEnabled(mask.at(i) == QLatin1Char('1'));
        if (!checked && buttons[i]->isEnabled()) {
            buttons[i]->setChecked(true);
            checked = true;
        }
    }
}

// Positions count from 1, so the third button gives "3"; an empty text means that nothing is
// chosen.
QString CheckedPosition(const QList<QRadioButton*>& buttons)
{
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked())
            return QString::number(i + 1);
    return QString();
}

void SetVatHeading(report::ReportDefinition& r, QChar language)
{
    const print::OptionSource& options = print::PrintOptions();
    const print::LanguageMenu menu = print::LanguageMenu::forLanguage(language);
    // A report without the named component is passed over, so layouts may leave out parts of the
    // heading.
    const auto set = [&r](const char* name, const QString& text) {
        if (report::Component* c = r.component(L(name)))
            c->text = text;
    };
    if (report::Component* c = r.component(L("StemmaComune")))
        print::CaricaStemma(options, *c);
    set("LabelComune", print::GetIntestazioneEnteLingue(options, false, &menu).value(0));
    // An option that is not set leaves the component with the text of the layout, and so for the
    // two below. Their prefixes follow the application's translation, not the language parameter,
    // which governs the body's name.
    if (const auto o = options.option(L("INDENTE")))
        set("IndEnte", *o);
    if (const auto o = options.option(L("CODFISCENTE")))
        set("CodFisc", Tr(QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "Cod.Fisc. ")) + *o);
    if (const auto o = options.option(L("PARTIVAENTE")))
        set("PAEnte", Tr(QT_TRANSLATE_NOOP("corvan::invoices::TFormStampaLiqIVA", "Partita I.V.A. ")) + *o);
}

// True means that the document was printed. A preview, a null document and every other print
// outcome give false, so a caller can tie to true the steps that must follow a real print.
bool SendVatReport(QWidget* form, bool toPrinter, const std::shared_ptr<report::Document>& doc)
{
    if (!doc)
        return false;
    if (!toPrinter) {
        report::showPreview(doc, form);
        return false;
    }
    QString error;
    const report::PrintOutcome o = report::printDocument(*doc, form, true, &error);
    if (o == report::PrintOutcome::Failed && !error.isEmpty())
        ShowMsgDlg(form->windowTitle(), error, IconError, BtnOk);
    return o == report::PrintOutcome::Printed;
}

} // namespace corvan::invoices
