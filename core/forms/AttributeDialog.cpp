/*
 * Shared base behaviour for modal dialogs that end with 1 (confirm) or 2 (cancel). A derived
 * dialog builds its queries with lookup, ties a code edit to a combo with linkCode, adds the
 * buttons, then calls run for the result. The buttons get their captions in retranslateUi, not
 * when created, so it must run after addButtons. A file-wide driver, when set, replaces the modal
 * loop for every dialog.
 */
#include "core/forms/AttributeDialog.h"

#include "core/controls/CVDBLookupCombo.h"
#include "core/controls/CVEdit.h"
#include "core/data/CVOraQuery.h"
#include "core/data/CVOraSession.h"
#include "core/data/SharedSession.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPushButton>
#include <memory>

namespace corvan::forms {

namespace {
TAttributeDialog::Driver g_driver;
}

// Passing the returned driver back restores the earlier state; an empty one makes run use exec
// again.
TAttributeDialog::Driver TAttributeDialog::SetDriver(Driver driver)
{
    Driver old = std::move(g_driver);
    g_driver = std::move(driver);
    return old;
}

TAttributeDialog::TAttributeDialog(const QString& objectName, QWidget* parent) : QDialog(parent)
{
    setObjectName(objectName);
}

void TAttributeDialog::addButtons(QBoxLayout* layout)
{
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    const auto button = [&](const char* name, int result) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        // Qt makes buttons in a dialog auto-default, so Enter in an edit could otherwise press one
        // and close the dialog.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        bar->addWidget(b);
        return b;
    };
    BtnConferma = button("BtnConferma", 1);
    BtnAnnulla = button("BtnAnnulla", 2);
    layout->addLayout(bar);
}

int TAttributeDialog::run()
{
    if (!g_driver)
        return exec();
    show();
    // The driver's own return value is the result here; a code passed to done is not read.
    const int result = g_driver(*this);
    hide();
    return result;
}

void TAttributeDialog::linkCode(controls::TCVEdit* edit, controls::TCVDBLookupCombo* combo)
{
    // Both lambdas hold this flag, so it outlives the call. It stops one control's update from
    // bouncing back: typing " 12 " selects key 12 without the edit being rewritten as "12"
    // mid-typing.
    auto syncing = std::make_shared<bool>(false);
    connect(edit, &QLineEdit::textChanged, this, [edit, combo, syncing] {
        if (*syncing)
            return;
        *syncing = true;
        const QString code = edit->GetText().trimmed();
        TDataSet* rows = combo->LookupTable() ? combo->LookupTable()->dataSet() : nullptr;
        const bool known = rows && rows->active() && !code.isEmpty() && locateText(rows, combo->LookupField(), code);
        combo->SetLookupValue(known ? code : QString());
        *syncing = false;
    });
    connect(combo, &controls::TCVDBLookupCombo::OnChange, this, [edit, combo, syncing] {
        // An empty combo value is not copied, so an unknown code clears the combo but stays in the
        // edit.
        if (*syncing || combo->LookupValue().isEmpty())
            return;
        *syncing = true;
        edit->SetText(combo->LookupValue());
        *syncing = false;
    });
}

TCVOraQuery* TAttributeDialog::lookup(const char* name, const QString& sql, const QStringList& languages, TDataSource** source,
                                      const QString& key)
{
    auto* q = new TCVOraQuery(SharedSession(), sql, this);
    // Query and source are owned by the dialog; the query is not opened here.
    q->setObjectName(QString::fromLatin1(name));
    q->setKeyFields(key);
    q->setMultiLanguageFields(languages);
    if (source)
        *source = new TDataSource(q, this);
    return q;
}

TCVStoredProc* TAttributeDialog::proc() { return SharedProc(); }

bool TAttributeDialog::locateText(TDataSet* dataSet, const QString& field, const QString& text)
{
    // Only the field's value is trimmed below, so callers must pass text already trimmed.
    if (!dataSet || !dataSet->active() || dataSet->isEmpty() || !dataSet->findField(field))
        return false;
    const int here = dataSet->recNo();
    for (dataSet->first(); !dataSet->eof(); dataSet->next())
        if (dataSet->fieldByName(field)->asString().trimmed() == text)
            return true;
    // The scan moved the cursor to the end, so a failed search from record 3 returns to 3.
    dataSet->setRecNo(here);
    return false;
}

void TAttributeDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QDialog::changeEvent(event);
}

void TAttributeDialog::retranslateUi()
{
    // Null until addButtons has run, and a language change may arrive earlier.
    if (BtnConferma)
        BtnConferma->setText(tr("Conferma"));
    if (BtnAnnulla)
        BtnAnnulla->setText(tr("Annulla"));
}

} // namespace corvan::forms
