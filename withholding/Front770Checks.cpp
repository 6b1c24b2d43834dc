// The cross-checks of the front page of form 770 that warn while the user types: the representative's
// fiscal code against the natural-person data, and each auditor section's fiscal code, subject and
// signature. None blocks input or saving; loading raises none of them.

#include "base/MsgDlg.h"
#include "core/controls/CVEdit.h"
#include "withholding/FrmFront770.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>

namespace corvan::withholding {

namespace {
QString L(const char* s) { return QString::fromLatin1(s); }
} // namespace

// An empty caption falls back to the form's own. The dialog has only an OK button and nothing is
// returned, so callers carry on after it.
void TFormFront770::warn(const QString& text, const QString& caption)
{
    ShowMsgDlg(caption.isEmpty() ? m_caption : caption, text, IconWarning, BtnOk);
}

// There is no m_loading guard here, so the groups are set from the edits during a load as well.
// The two tests are independent: with text on both sides both groups are enabled, and with blanks
// only both are disabled.
void TFormFront770::abilitaGruppi()
{
    const auto filled = [this](const char* key) { return !Edit(L(key))->GetText().trimmed().isEmpty(); };
    GBPersoneFisiche->setEnabled(filled("DESCOGNOME") || filled("DESNOME"));
    GBAltriSoggetti->setEnabled(filled("DESDENOM"));
}

void TFormFront770::representativeCodeEdited()
{
    if (m_loading)
        return;
    // One of the two names is enough to ask for 16 characters. A surname with an 11-character code
    // warns, and so does a surname with an empty code, whose length is 0; with both names blank
    // the code is not looked at.
    const bool named = !Edit(L("DESCOGNOMERF"))->GetText().trimmed().isEmpty() || !Edit(L("DESNOMERF"))->GetText().trimmed().isEmpty();
    if (named && Edit(L("CODFISRF"))->GetText().trimmed().size() != 16)
        warn(tr("Se il Codice fiscale è numerico oppure ha lunghezza inferiore a 16, è obbligatorio inserire solo la Denominazione alternativamente "
                "ai campi Cognome, Nome, Sesso, Data-Comune-Prov. di nascita."));
}

void TFormFront770::auditorCodeLeft(int section)
{
    if (m_loading)
        return;
    // The section number completes the control names: section 2 reads CODSOGG2 and CFSSOGG2.
    const QString n = QString::number(section);
    if (Combo(L("CODSOGG") + n)->currentIndex() > 0 && Edit(L("CFSSOGG") + n)->GetText().trimmed().isEmpty())
        warn(tr("Attenzione: se è stato selezionato un valore per la casella \"Soggetto\" deve essere presente il \"Codice Fiscale\"."));
    // Runs even when the warning above was shown: subject 1 with no code and no signature gives
    // two messages, one after the other.
    auditorSignatureChecked(section);
}

void TFormFront770::auditorSubjectChosen(int section)
{
    if (m_loading)
        return;
    const QString n = QString::number(section);
    const int subject = Combo(L("CODSOGG") + n)->currentIndex();
    // The combo's index is compared directly with the subject number, so the items must keep their
    // order, with "no choice" at 0. Subjects 2 and 3 get their reminder whatever the section
    // already holds; 1 and 4 get none.
    if (subject == 0 && !Edit(L("CFSSOGG") + n)->GetText().trimmed().isEmpty())
        warn(tr("Attenzione: se presente il \"Codice Fiscale\" selezionare un valore per la casella \"Soggetto\"."), tr("Gestione 770"));
    else if (subject == 2)
        warn(tr("Attenzione: selezionando la casella \"Soggetto\" a \"2\" è obbligatorio compilare un'altra sezione sottostante selezionando la "
                "casella \"Soggetto\" a \"3\", con \"Codice Fiscale\" della società di revisione e senza selezionare la \"Firma\"."));
    else if (subject == 3)
        warn(tr("Attenzione: il \"Codice Fiscale\" del Soggetto deve essere numerico."));
}

void TFormFront770::auditorSignatureChecked(int section)
{
    if (m_loading)
        return;
    const QString n = QString::number(section);
    const int subject = Combo(L("CODSOGG") + n)->currentIndex();
    const bool signedBox = Box(L("INDFIRMASOGG") + n)->isChecked();
    const bool code = !Edit(L("CFSSOGG") + n)->GetText().trimmed().isEmpty();
    // Subject 3 reverses the rule: a ticked signature warns and an unticked one passes. For 1, 2
    // and 4 a missing signature warns even without a code, while for 0 it warns only if a code is
    // typed.
    if (signedBox && subject == 3)
        warn(tr("Attenzione: selezionando la casella \"Soggetto\" a \"3\" non deve essere selezionata la \"Firma\"."));
    else if (!signedBox && (subject == 1 || subject == 2 || subject == 4 || (subject == 0 && code)))
        warn(tr("Attenzione: se è stato selezionato un valore per la casella \"Soggetto\" oppure è presente il \"Codice Fiscale\" deve essere "
                "selezionata la \"Firma\"."));
}

} // namespace corvan::withholding
