/*
 * Builds a modal dialog around a Kind, which supplies the stored functions, list query and texts,
 * and calls one of two functions to undo the printing of orders. A derived class calls open()
 * first, to store the order's key, year and print date and to load the year's list, and then
 * runDialog(). "Conferma" sends either the stored key or the two typed numbers. The range path
 * leans on the list: describe() finds a number there and leaves its row current for later reads.
 * The dialog ends with 1 only when the call succeeds; a refusal leaves it open.
 */
#include "movements/OrderPrintCancelDialog.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/table/FrmLookUp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace corvan::movements {

namespace {
QString L(const char* s) { return QString::fromUtf8(s); }

// Gives back its argument, so that a control can be made, named and stored in one expression.
template <class T>
T* Named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
} // namespace

// Keeps a reference to `kind`, not a copy: the Kind must outlive the dialog, since its texts and
// function names are read again on retranslation and on "Conferma".
TOrderPrintCancelDialog::TOrderPrintCancelDialog(const Kind& kind, QWidget* parent)
    : TAttributeDialog(L(kind.objectName), parent), m_kind(kind)
{
    auto* outer = new QVBoxLayout(this);
    RgAnnulla = Named(new QGroupBox(this), "RgAnnulla");
    auto* rg = new QHBoxLayout(RgAnnulla);
    RbSingolo = Named(new QRadioButton(RgAnnulla), "RbSingolo");
    RbGruppo = Named(new QRadioButton(RgAnnulla), "RbGruppo");
    rg->addWidget(RbSingolo);
    rg->addWidget(RbGruppo);
    outer->addWidget(RgAnnulla);
    // The two buttons exclude each other, so this one signal fires on a change in either
    // direction.
    connect(RbGruppo, &QRadioButton::toggled, this, [this] { showGroup(); });

    CFElenco = lookup(kind.listName, L(kind.listSql), {L("OGGETTO")}, &DSElenco, L(kind.key));
    // The source takes the list's name with its first two letters replaced: "CFElencoMandati"
    // gives "DSElencoMandati".
    DSElenco->setObjectName(L("DS") + L(kind.listName).mid(2));

    GrpOrdini = Named(new QGroupBox(this), kind.groupName);
    auto* g = new QGridLayout(GrpOrdini);
    // Fills the members through the reference parameters, so one call makes a whole line of the
    // range: label, edit and description.
    const auto row = [&](int r, const char* label, const char* edit, const char* des, QLabel*& l, controls::TCVEdit*& e, QLabel*& d) {
        l = Named(new QLabel(GrpOrdini), label);
        l->setCursor(Qt::PointingHandCursor);
        // A QLabel has no click signal; eventFilter() turns the mouse release into the look-up.
        l->installEventFilter(this);
        e = Named(new controls::TCVEdit(GrpOrdini), edit);
        // Typed text is limited to nine digits, which fits the qint64 comparison in
        // confirmGroup(). The pattern also accepts an empty edit, so emptiness is checked there.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,9}")), e));
        d = Named(new QLabel(GrpOrdini), des);
        // The pointers are captured by value, so each edit keeps its own description label after
        // this lambda has returned.
        connect(e, &QLineEdit::textChanged, this, [this, e, d] { describe(e, d); });
        g->addWidget(l, r, 0);
        g->addWidget(e, r, 1);
        g->addWidget(d, r, 2);
    };
    row(0, "LblDa", "EdtDa", "LblDesDa", LblDa, EdtDa, LblDesDa);
    row(1, "LblA", "EdtA", "LblDesA", LblA, EdtA, LblDesA);
    g->setColumnStretch(2, 1);
    outer->addWidget(GrpOrdini);
    addButtons(outer);
    // "Conferma" closes only after a cancellation
    disconnect(BtnConferma, nullptr, this, nullptr);
    // Must follow both addButtons(), which makes the button, and the disconnect, which would
    // otherwise remove this handler too.
    connect(BtnConferma, &QPushButton::clicked, this, [this] { BtnConfermaClick(); });
    forms::ApplySessionLanguage(this);
    // Inside a constructor the virtual call reaches this class's version, not an override in a
    // derived dialog.
    retranslateUi();
}

// The source text is looked up in this class's translation context, so the texts of a Kind must be
// marked with that same context.
QString TOrderPrintCancelDialog::text(const char* source) const { return tr(source); }

void TOrderPrintCancelDialog::retranslateUi()
{
    setWindowTitle(text(m_kind.caption));
    RgAnnulla->setTitle(tr("Annullamento Stampa"));
    RbSingolo->setText(text(m_kind.single));
    RbGruppo->setText(text(m_kind.group));
    GrpOrdini->setTitle(text(m_kind.groupTitle));
    LblDa->setText(tr("Da"));
    LblA->setText(tr("A"));
    BtnConferma->setText(tr("Conferma"));
    BtnAnnulla->setText(tr("Esci"));
}

bool TOrderPrintCancelDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == LblDa)
            LblDaClick();
        else if (watched == LblA)
            LblAClick();
    }
    // The event still goes on to the base class, so the labels keep their normal mouse handling.
    return TAttributeDialog::eventFilter(watched, event);
}

// Reads "N" as well while neither button is checked, as before the first open().
QString TOrderPrintCancelDialog::Group() const { return RbGruppo->isChecked() ? L("S") : L("N"); }

void TOrderPrintCancelDialog::showGroup()
{
    GrpOrdini->setVisible(RbGruppo->isChecked());
    GrpOrdini->setEnabled(RbGruppo->isChecked());
}

void TOrderPrintCancelDialog::open(const QString& id, const QString& eser, const QString& printDate)
{
    m_id = id.trimmed();
    m_eser = eser.trimmed();
    m_printDate = printDate.trimmed();
    // the year is bound, never spelled into the text
    CFElenco->close();
    CFElenco->setFilterSql(L("ESER = :ESER"));
    CFElenco->paramByName(L("ESER")).setValue(m_eser.toLongLong());
    CFElenco->open();
    RbSingolo->setChecked(true);
    // Called directly because RbGruppo sends no toggled signal when it was already unchecked, as
    // on the first opening; the range group would then stay visible.
    showGroup();
}

int TOrderPrintCancelDialog::runDialog()
{
    const int result = run();
    CFElenco->close();
    return result;
}

bool TOrderPrintCancelDialog::describe(controls::TCVEdit* edit, QLabel* label)
{
    const QString number = edit->GetText().trimmed();
    // The tests run in this order so that an empty number or a closed list never reaches the
    // search. A hit leaves CFElenco on the order's row, and confirmGroup() reads DTASTAMPA from
    // that row.
    const bool found = !number.isEmpty() && CFElenco->active() && locateText(CFElenco, L(m_kind.number), number);
    const auto* ora = static_cast<TCVOraDataSet*>(CFElenco);
    // OGGETTO is read only after a hit; otherwise the label is cleared, so it never describes a
    // previous number.
    label->setText(found ? ora->languageDisplayText(CFElenco->fieldByName(L("OGGETTO"))->asString()) : QString());
    return found;
}

void TOrderPrintCancelDialog::lookUp(controls::TCVEdit* edit, QLabel* label)
{
    if (!RbGruppo->isChecked())
        return;
    edit->setFocus();
    table::TPar par;
    // Each parameter ties a control, by its objectName, to a column of the list, so the names set
    // in the constructor matter here.
    par.AddParam(edit->objectName(), L(m_kind.number), edit->GetText(), L("OUT"));
    par.AddParam(label->objectName(), L("OGGETTO"), label->text(), L("OUT"));
    table::ShowLookUp(this, par, DSElenco, table::LastLookUpCaption(), table::LastLookUpUser());
    // The description is taken afresh from the number now in the edit, whatever the look-up left
    // in the label.
    describe(edit, label);
}

void TOrderPrintCancelDialog::LblDaClick() { lookUp(EdtDa, LblDesDa); }
void TOrderPrintCancelDialog::LblAClick() { lookUp(EdtA, LblDesA); }

// Gives true only after the stored function has succeeded. Each refusal shows its message and
// changes nothing. Print dates are checked here only for a range of one order; a wider range goes
// to the function without that check.
bool TOrderPrintCancelDialog::confirmGroup()
{
    // an empty range is not "every order"
    if (EdtDa->GetText().trimmed().isEmpty() || EdtA->GetText().trimmed().isEmpty()) {
        ShowMsgDlg(windowTitle(), tr("Inserire il numero iniziale e quello finale."), IconError, BtnOk);
        return false;
    }
    // both numbers must be orders of the year, the first not above the last
    for (auto [edit, label] : {std::pair{EdtDa, LblDesDa}, {EdtA, LblDesA}})
        if (!describe(edit, label)) {
            ShowMsgDlg(windowTitle(), text(m_kind.notInYear).arg(edit->GetText().trimmed(), m_eser), IconError, BtnOk);
            return false;
        }
    // Compared as numbers, because as text "9" would sort after "10" and the range 9 to 10 would
    // be refused.
    const qint64 first = EdtDa->GetText().toLongLong(), last = EdtA->GetText().toLongLong();
    if (first > last) {
        ShowMsgDlg(windowTitle(), tr("Il numero iniziale non può superare quello finale."), IconError, BtnOk);
        return false;
    }
    // one order: its own print date decides, not that of the order the dialog was opened on
    if (first == last && (describe(EdtDa, LblDesDa), CFElenco->fieldByName(L("DTASTAMPA"))->asString().isEmpty())) {
        ShowMsgDlg(windowTitle(), text(m_kind.notPrinted), IconInfo, BtnOk);
        return false;
    }
    // The arguments are positional, in the order noted at Kind::range. Orders 7 to 12 of 2024 give
    // "2024", "7", "12", an empty text, the session code and "?".
    QStringList args{m_eser, QString::number(first), QString::number(last), QString(), GetSessionCode(), L("?")};
    if (!CallStoredFunction(proc(), L(m_kind.package), L(m_kind.range), args)) {
        ShowMsgDlg(windowTitle(), text(m_kind.failed), IconWarning, BtnOk);
        return false;
    }
    ShowMsgDlg(windowTitle(), text(m_kind.done), IconWarning, BtnOk);
    return true;
}

void TOrderPrintCancelDialog::BtnConfermaClick()
{
    if (RbGruppo->isChecked()) {
        if (confirmGroup())
            done(1);
        return;
    }
    // Judges by the print date handed to open(), not by the list, which serves the range only.
    if (m_printDate.isEmpty()) {
        ShowMsgDlg(windowTitle(), text(m_kind.notPrinted), IconInfo, BtnOk);
        return;
    }
    QStringList args{m_id, QString(), GetSessionCode()};
    // On failure the dialog stays open, so the user can try again or leave.
    if (CallStoredFunction(proc(), L(m_kind.package), L(m_kind.one), args))
        done(1);
}

} // namespace corvan::movements
