/*
 * Lets the user enter the start and end dates of a document's economic competence and stores them.
 * ShowForm fills the two editors, runs the dialog and copies the dates back to the caller when
 * they were stored. Conferma does the storing, with a function chosen by the document's kind.
 */
#include "economic/FrmDlgDateEC.h"

#include "core/controls/CVDBDateTime.h"
#include "core/data/StoredCall.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvan::economic {

namespace {

struct DatedKind {
    int kind;
    const char* package;
    const char* function;
};

// The kinds that can be stored, each with its package and function: kind 8, for instance, calls
// pkIvaFatt.fnCIFatDtaInizDtaFineUpd. A new kind needs a row here, with a function that takes the
// same four arguments.
const DatedKind kKinds[] = {{0, "PkGestEntrateRev", "fnCFRevDtaInizDtaFineUpd"},
                            {1, "PkGestSpeseMand", "fnCFMandDtaInizDtaFineUpd"},
                            {8, "pkIvaFatt", "fnCIFatDtaInizDtaFineUpd"}};

QString DateText(const controls::TCVDBDateTime* d) { return d->IsEmpty() ? QString() : d->Date().toString(QStringLiteral("dd/MM/yyyy")); }

} // namespace

TFormDlgDateEC::TFormDlgDateEC(const QString& documentId, int kind, QWidget* parent)
    : TAttributeDialog(QStringLiteral("FormDlgDateEC"), parent), m_id(documentId.trimmed()), m_kind(kind)
{
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    LblDataInizio = new QLabel(this);
    LblDataInizio->setObjectName(QStringLiteral("LblDataInizio"));
    LblDataFine = new QLabel(this);
    LblDataFine->setObjectName(QStringLiteral("LblDataFine"));
    EdtDataInizio = new controls::TCVDBDateTime(this);
    EdtDataInizio->setObjectName(QStringLiteral("EdtDataInizio"));
    EdtDataFine = new controls::TCVDBDateTime(this);
    EdtDataFine->setObjectName(QStringLiteral("EdtDataFine"));
    LblDataInizio->setBuddy(EdtDataInizio);
    LblDataFine->setBuddy(EdtDataFine);
    grid->addWidget(LblDataInizio, 0, 0);
    grid->addWidget(EdtDataInizio, 0, 1);
    grid->addWidget(LblDataFine, 1, 0);
    grid->addWidget(EdtDataFine, 1, 1);
    outer->addLayout(grid);
    addButtons(outer);
    // Drops the button's existing links to this dialog, so that a failed call cannot close it.
    disconnect(BtnConferma, nullptr, this, nullptr);
    connect(BtnConferma, &QPushButton::clicked, this, [this] { Conferma(); });
    retranslateUi();
}

// The dialog closes with 1 only after the stored function has succeeded. On a failed call, or a
// kind that kKinds does not list, it returns false and the window stays open with the dates as
// entered.
bool TFormDlgDateEC::Conferma()
{
    for (const DatedKind& k : kKinds)
        if (k.kind == m_kind) {
            QStringList args{m_id, DateText(EdtDataInizio), DateText(EdtDataFine), GetSessionCode()};
            if (!CallStoredFunction(proc(), QString::fromLatin1(k.package), QString::fromLatin1(k.function), args))
                return false;
            done(1);
            return true;
        }
    return false;
}

void TFormDlgDateEC::retranslateUi()
{
    TAttributeDialog::retranslateUi();
    setWindowTitle(tr("Date Contabilità Economica"));
    LblDataInizio->setText(tr("Inizio validità"));
    LblDataFine->setText(tr("Fine validità"));
}

// start and end serve both ways: they give the first values and are overwritten only on result 1,
// so a cancel leaves the caller's texts untouched. A date left empty comes back as an empty
// string.
int TFormDlgDateEC::ShowForm(const QString& documentId, QString& start, QString& end, int kind)
{
    TFormDlgDateEC dialog(documentId, kind);
    dialog.EdtDataInizio->SetText(start.trimmed());
    dialog.EdtDataFine->SetText(end.trimmed());
    // An empty text is followed by an explicit null date, so the editor starts without a date.
    if (start.trimmed().isEmpty())
        dialog.EdtDataInizio->SetDate(QDate());
    if (end.trimmed().isEmpty())
        dialog.EdtDataFine->SetDate(QDate());
    const int result = dialog.run();
    if (result == 1) {
        start = DateText(dialog.EdtDataInizio);
        end = DateText(dialog.EdtDataFine);
    }
    return result;
}

} // namespace corvan::economic
