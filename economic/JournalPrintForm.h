#pragma once
// TJournalPrintForm: what the prints of the journal share: the entries of the journal for the
// look-ups and the defaults, the years, the ranges of registration number and date, and the rows the
// server built for the session (one per journal line) that the template reads as "DBReport". The data
// sets are those of TDMEconomica: the instance its open procedure made, or one of the form's own.

#include "print/PrintForm.h"

class QCheckBox;
class QGridLayout;

namespace corvan::controls {
class TCVDBDateTime;
}

namespace corvan::economic {

class TDMEconomica;

class TJournalPrintForm : public print::TPrintForm {
    Q_OBJECT
public:
    ~TJournalPrintForm() override;
    TDMEconomica* DM() const { return m_dm; }

    // The entries of the journal (the look-ups of numbers and dates), the years of the management
    // plan, and the report's rows.
    TCVOraQuery *CEPrimaNotaMov = nullptr, *CFAnno = nullptr;
    TDataSource *DSPrimaNotaMov = nullptr, *DSAnno = nullptr;
    TCVOraTable* CFTestata = nullptr;
    controls::TCVEdit *EdtNumeroInizio = nullptr, *EdtNumeroFine = nullptr;
    controls::TCVDBDateTime *EdtDataInizio = nullptr, *EdtDataFine = nullptr;

protected:
    // `provisional`: the entries' list is the provisional journal's (CEPrimaNotaBrogl).
    TJournalPrintForm(const char* objectName, QWidget* parent, bool provisional = false);
    // Leaving a year edit with both years valid and one of them changed narrows the entries' list
    // (and so the look-ups of numbers and dates) to those years; true when it did.
    bool NarrowToYears(controls::TCVEdit* first, controls::TCVEdit* last);
    // The form's own texts; those of the helpers below are this class's.
    void UseFormTr(TrFunction tr)
    {
        m_formTr = tr;
        UseTr(tr);
    }
    // Runs `build` with the texts of this class (captions shared by the journal's prints).
    template <typename F>
    void WithSharedTexts(F build)
    {
        UseTr(&TJournalPrintForm::tr);
        build();
        UseTr(m_formTr);
    }
    // " Numero Registrazione " (or the caption given) with its "Da" and "A".
    void AddNumbers(const char* caption, const char* boxName);
    // " Data " with "Dal" and "Al".
    void AddDates();
    // A pair of year edits, "Da" and "A", over the years of the management plan.
    void AddYears(controls::TCVEdit*& first, controls::TCVEdit*& last, const char* firstName, const char* lastName);
    // The whole range of numbers and the years' dates.
    void DefaultRanges(int firstYear, int lastYear);
    // The mandatory edits and both dates; otherwise the message of the missing fields.
    bool CheckRanges();
    // Calls the print function (its last argument the output slot of the view) and opens the rows on
    // the view: false, nothing open, after the server's refusal.
    bool OpenRows(const QString& function, const QStringList& args, const QString& order, const QString& filter = QString(),
                  const QVariantHash& values = {});
    bool HasData() override;
    std::vector<std::unique_ptr<report::DataPipeline>> Pipelines() override;
    void CloseData() override;

private:
    void addNumberEdits(QGridLayout* g);
    void addDates();
    void addYears(controls::TCVEdit*& first, controls::TCVEdit*& last, const char* firstName, const char* lastName);
    TrFunction m_formTr = &TJournalPrintForm::tr;
    TDMEconomica* m_dm = nullptr;
};

// The years of the entries' list, first and last, in the list's order (-1 without entries).
std::pair<int, int> EntryYears(TCVOraQuery* entries);

} // namespace corvan::economic
