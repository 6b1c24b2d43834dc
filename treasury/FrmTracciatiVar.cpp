/*
 * Exports a range of budget variations of one year to a text file chosen by the user. FormShow
 * fills the years, and the chosen year drives QVariazioni, which feeds both number fields and
 * their lookup. Conferma checks the range, asks for the path, has a database call stage the lines
 * under the session, and then writes them to the file. The staged lines outlive a failed export
 * and are deleted by closeData when the form ends, so each way out has to pass through it.
 */
#include "treasury/FrmTracciatiVar.h"

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "core/controls/Captions.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/DataFiles.h"
#include "core/data/StoredCall.h"
#include "core/forms/FrameGestAttesa.h"
#include "core/shell/Shell.h"
#include "core/table/FrmLookUp.h"
#include "database/treasury/BudgetFileCalls.h"
#include "database/treasury/StagingCalls.h"
#include "treasury/CashSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include "base/SaveFileDialog.h"
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace corvan::treasury {

namespace {

QString L(const char* s) { return QString::fromUtf8(s); }

TFormTracciatiVar::Driver g_driver;
TFormTracciatiVar::FileChooser g_chooser;

const char* const kFileName = "TracVar.txt";

QString ChooseFile(QWidget* parent, const QString& proposed)
{
    // An installed chooser replaces the file dialog; either way an empty path means the user gave
    // up.
    if (g_chooser)
        return g_chooser(parent, proposed);
    // the overwrite question is the form's own
    return forms::AskSaveFileName(
        parent, {QString(), proposed, QCoreApplication::translate("corvan::treasury::TFormTracciatiVar", "File di testo (*.txt);;File dati (*.dat)"),
                 QString(), false});
}

// Gives no value for text that is not a whole number: " 12 " becomes 12, while an empty field
// gives nullopt rather than 0, so Conferma can tell a missing number from a real one.
std::optional<qint64> NumberOf(const controls::TCVEdit* edit)
{
    bool ok = false;
    const qint64 n = edit->GetText().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

TFormTracciatiVar::Driver TFormTracciatiVar::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

TFormTracciatiVar::FileChooser TFormTracciatiVar::SetFileChooser(FileChooser chooser)
{
    FileChooser old = std::move(g_chooser);
    g_chooser = std::move(chooser);
    return old;
}

void TFormTracciatiVar::ShowForm(const QString& caption, const QString& user)
{
    TFormTracciatiVar form;
    form.Setup(caption, user);
    Run(form, g_driver);
}

TFormTracciatiVar::TFormTracciatiVar(QWidget* parent) : TFormTracciatiBase(parent)
{
    setObjectName(L("FormTracciatiVar"));
    TCVOraSession* session = TreasurySession();
    // Descending order puts the latest year first, and a combo box filled from empty selects its
    // first item, so the form opens on that year.
    QEsercizi = new TCVOraQuery(session, L("SELECT DISTINCT ESER FROM CFVARBIL ORDER BY ESER DESC"), this);
    QEsercizi->setObjectName(L("QEsercizi"));
    // The ascending order matters: CambiaEsercizio takes the first and last rows as the ends of
    // the proposed range.
    QVariazioni = new TCVOraQuery(session, L("SELECT DISTINCT ESER, NUMVARBIL, NUMVARBIL AS ID FROM CFVARBIL WHERE ESER = :ESER ORDER BY NUMVARBIL"),
        this);
    QVariazioni->setObjectName(L("QVariazioni"));
    DSVariazioni = new TDataSource(QVariazioni, this);

    auto* root = new QVBoxLayout(this);
    LblTitolo = TrCaption(new QLabel(this), QT_TR_NOOP("Tracciati per le Variazioni di Bilancio."), tr);
    LblTitolo->setObjectName(L("LblTitolo"));
    root->addWidget(LblTitolo);

    auto* grid = new QGridLayout;
    grid->addWidget(TrCaption(new QLabel(this), QT_TR_NOOP("Esercizio"), tr), 0, 0);
    CBEsercizio = new QComboBox(this);
    CBEsercizio->setObjectName(L("CBEsercizio"));
    grid->addWidget(CBEsercizio, 0, 1);
    const auto number = [this](controls::TCVEdit*& e, const char* name) {
        e = new controls::TCVEdit(this);
        e->setObjectName(L(name));
        // Digits only, at most nine, so the largest entry is 999999999 and no sign can be typed.
        // An empty field still passes here and is refused by Conferma.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(L("[0-9]{0,9}")), e));
        e->setMaxLength(9);
        e->SetMandatory(true);
        e->SetLookupSource(DSVariazioni);
        e->SetLookupField(L("NUMVARBIL"));
    };
    number(EdtDa, "EdtDa");
    number(EdtA, "EdtA");
    LblDa = LookUpLink(this, "LblDa", QT_TR_NOOP("Da"), tr);
    LblA = LookUpLink(this, "LblA", QT_TR_NOOP("A"), tr);
    grid->addWidget(LblDa, 1, 0);
    grid->addWidget(EdtDa, 1, 1);
    grid->addWidget(LblA, 1, 2);
    grid->addWidget(EdtA, 1, 3);
    grid->setColumnStretch(4, 1);
    root->addLayout(grid);
    root->addStretch(1);
    root->addLayout(ConfirmCancelRow(this, QT_TR_NOOP("Conferma"), QT_TR_NOOP("Annulla"), tr, &BtnConferma, &BtnAnnulla));

    connect(CBEsercizio, &QComboBox::currentIndexChanged, this, [this] {
        // Filling the combo box changes its index too; until FormShow has set m_shown, that signal
        // must not open the variations.
        if (m_shown)
            CambiaEsercizio();
    });
    connect(LblDa, &QPushButton::clicked, this, [this] { lookUp(EdtDa); });
    connect(LblA, &QPushButton::clicked, this, [this] { lookUp(EdtA); });
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    connect(BtnAnnulla, &QPushButton::clicked, this, &QDialog::reject);

    forms::ApplySessionLanguage(this);
    retranslateUi();
}

// Covers a form destroyed without going through done(). The queries are children of the form and
// still exist at this point, since Qt deletes children later, in the base destructor.
TFormTracciatiVar::~TFormTracciatiVar() { closeData(); }

void TFormTracciatiVar::FormShow()
{
    // Arms closeData again, which does nothing once the flag is set.
    m_closed = false;
    QEsercizi->close();
    QEsercizi->open();
    QStringList years;
    for (QEsercizi->first(); !QEsercizi->eof(); QEsercizi->next())
        years << QEsercizi->fieldValue(L("ESER")).toString();
    QEsercizi->close();
    CBEsercizio->clear();
    CBEsercizio->addItems(years);
    // Set only after the combo box is filled, so the first load is the explicit call below and not
    // one started by the signal.
    m_shown = true;
    if (years.isEmpty())
        ShowMsgDlg(windowTitle(), tr("Non sono presenti Variazioni di Bilancio."), IconInfo, BtnOk);
    else
        CambiaEsercizio();
    forms::HideWaitFrame();
}

// Closes the old year's query and empties both fields before anything else, so numbers of another
// year cannot remain when no year is chosen. With variations 3, 5 and 9 in the new year, the
// proposed range is 3 to 9.
void TFormTracciatiVar::CambiaEsercizio()
{
    QVariazioni->close();
    EdtDa->SetText(QString());
    EdtA->SetText(QString());
    if (CBEsercizio->currentText().isEmpty())
        return;
    QVariazioni->paramByName(L("ESER")).setValue(CBEsercizio->currentText().toInt());
    QVariazioni->open();
    EdtDa->SelectFirstValue();
    EdtA->SelectLastValue();
}

void TFormTracciatiVar::lookUp(controls::TCVEdit* edit)
{
    // The query is open only after a year has been chosen; without one there is nothing to list.
    if (!QVariazioni->active())
        return;
    table::TPar par;
    par.AddParam(edit->objectName(), L("NUMVARBIL"), edit->GetText(), L("OUT"));
    table::ShowLookUp(this, par, DSVariazioni, m_caption, m_user);
}

bool TFormTracciatiVar::Conferma()
{
    const std::optional<qint64> first = NumberOf(EdtDa), last = NumberOf(EdtA);
    // The checks for missing numbers come before the comparison, so an empty optional is never
    // dereferenced. A range of 5 to 5 is accepted, 9 to 3 is refused.
    if (CBEsercizio->currentText().isEmpty() || !first || !last || *last < *first) {
        ShowMsgDlg(windowTitle(), tr("Dati errati o incompleti"), IconWarning, BtnOk);
        return false;
    }
    const QString path = ChooseFile(this, L(kFileName));
    // The path is asked for before the database call, so cancelling here stages nothing.
    if (path.isEmpty())
        return false;
    // The export below picks the staged lines by this session code.
    const QString sessionCode = GetSessionCode();
    if (!Call<sf::fnTracVarBil>(TreasuryProc(),
            { .ESER = sf::Integer::entered(CBEsercizio->currentText()),
                .DANUMVAR = *first,
                .ANUMVAR = *last }))
        return false;
    // the staged lines stay until the form closes: a refused overwrite or a failed write may be tried again
    if (!datafiles::EsportaRigheTracciato(this, TreasurySession(), L("V"), sessionCode.toLongLong(), path, true))
        return false;
    ShowMsgDlg(windowTitle(), tr("Esportazione completata"), IconInfo, BtnOk);
    OpenInBrowser(path);
    accept();
    return true;
}

void TFormTracciatiVar::closeData()
{
    // Both done() and the destructor come here; the flag makes the deletion run once for each
    // showing.
    if (m_closed)
        return;
    m_closed = true;
    QVariazioni->close();
    // Without the procedure connection the staged lines cannot be deleted, so the cleanup ends
    // with the query closed.
    if (!TreasuryProc())
        return;
    Call<sf::fnCTTracciatiDel>(TreasuryProc(), {});
}

// QDialog sends both accept() and reject() through done(), so confirming and cancelling clean up
// alike, before the dialog closes.
void TFormTracciatiVar::done(int result)
{
    closeData();
    QDialog::done(result);
}

} // namespace corvan::treasury
