#pragma once
// The prints of the programmes (TFormStampaPrgm: the year chosen in the programmes form, ranged by
// year or by programme number) and of the projects (TFormStampaPrgt: within a range of years, by
// programme or by project number, with a data module of its own, the order named on the print).
// Project 0 of a programme is never printed.

#include "budget/structure/FrmStampaCentri.h"

#include <memory>

namespace corvan::budget {

class TDMPEG;

class TFormStampaProgrammiBase : public TFormStampaCentriBase {
    Q_OBJECT
public:
    TFormStampaProgrammiBase(TDMPEG* peg, const QString& rows, const QStringList& languages, QWidget* parent);
    ~TFormStampaProgrammiBase() override;
    TDMPEG* PEG() const { return m_peg; }
    // false after "Dati non trovati"
    bool Open();

protected:
    TDataSet* PrintData() override;

    TDMPEG* m_peg;
    QString m_rows; // what is printed: a view or a selection of it
    QStringList m_languages;
    TCVOraQuery* m_print;
};

class TFormStampaPrgm : public TFormStampaProgrammiBase {
    Q_OBJECT
public:
    // The programmes of the year the programmes form shows (all years when none is given).
    TFormStampaPrgm(TDMPEG* peg, int year, QWidget* parent = nullptr);
    static void ShowForm(TDMPEG* peg, int year, const QString& caption, const QString& user);
};

class TFormStampaPrgt : public TFormStampaProgrammiBase {
    Q_OBJECT
public:
    explicit TFormStampaPrgt(QWidget* parent = nullptr);
    ~TFormStampaPrgt() override;
    static void ShowForm(const QString& caption, const QString& user);
    bool Open();
    // The first and last year of the projects.
    void ResetYears();

    // the years always narrow the print, whichever range is chosen
    controls::TCVEdit *EdtEserInizio = nullptr, *EdtEserFine = nullptr;

protected:
    TDataSet* PrintData() override;
    // "LabelOrdinamento": the order, in the print's language
    TablePrintSetup PrintSetup() const override;

private:
    std::unique_ptr<TDMPEG> m_own;
};

} // namespace corvan::budget
