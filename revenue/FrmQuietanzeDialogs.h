#pragma once
// The dialogs of the receipts regularisation: the debtor and notes of one receipt (which it saves) or
// of several (which it hands back), the options of the generation of collection orders, the orders
// just generated, and the chapter given to several receipts at once. Each is modal; the tests run
// them through the attribute dialogs' driver.

#include "core/forms/AttributeDialog.h"
#include "movements/MovementFwd.h"

namespace corvan::revenue {

class TDMQuietanze;

class TFormDlgDebQuiet : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // One receipt (the current one of the module): saves debtor and notes; 1 when saved.
    static int ShowForm(const QString& idCredDeb, const QString& notes);
    // Several receipts: nothing saved; the debtor (trimmed), the notes and "S" or "N" (the notes too).
    static int ShowFormMultipla(QString& idCredDeb, QString& notes, QString& notesFlag);

    creditors::TFramCredDeb* FramCredDeb = nullptr;
    QLabel *LblTitolo = nullptr, *LblNote = nullptr;
    QLabel *LblCodFisc = nullptr, *LblPIva = nullptr, *LblTelefono = nullptr, *LblCellulare = nullptr, *LblFax = nullptr,
           *LblEmail = nullptr, *LblIndirizzo = nullptr;
    controls::TCVMemo* MemNote = nullptr;
    QCheckBox* ChkNote = nullptr;

    // The labels of the debtor in the id edit ("" when not an active debtor).
    void CaricaDebitore();
    void ChkNoteClick();
    bool Conferma();

protected:
    void retranslateUi() override;

private:
    TFormDlgDebQuiet(TDMQuietanze* data, bool multiple);
    TDMQuietanze* m_data;
    bool m_multiple;
};

class TFormGeneraRev : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // The order date, an empty second value and the stamp-duty code.
    static int ShowForm(QString& date, QString& second, QString& stampDuty);
    // The label of a stamp-duty code; "" for a code it does not know.
    static QString StampDutyText(const QString& code);

    controls::TCVDBDateTime* EdtData = nullptr;
    QPushButton* LblBollo = nullptr;
    QLabel *LblDesBollo = nullptr, *LblTesto1 = nullptr, *LblTesto2 = nullptr;
    QString StampDuty;

    void ShowStampDuty();
    void LblBolloClick();
    bool Conferma();

protected:
    void retranslateUi() override;

private:
    TFormGeneraRev();
};

class TFormRevGenerate : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    static void ShowForm(const QString& year);

    controls::TCVDBTreeView* DBTreeRev = nullptr;
    QGroupBox *GbMovimento = nullptr, *GbCapitolo = nullptr;
    QLabel *LblNumero = nullptr, *LblData = nullptr, *LblImporto = nullptr, *LblOggetto = nullptr, *LblCdr = nullptr,
           *LblResp = nullptr, *LblDeb = nullptr;
    QLabel *LblEser = nullptr, *LblUeb = nullptr, *LblCap = nullptr, *LblArt = nullptr, *LblDesCap = nullptr;

    // The box of the current order and of its chapter.
    void CaricaDati();

protected:
    void retranslateUi() override;

private:
    explicit TFormRevGenerate(TDMQuietanze* data);
    TDMQuietanze* m_data;
};

class TFormDlgCapQuiet : public forms::TAttributeDialog
{
    Q_OBJECT
public:
    // 1 after "Conferma", 2 after "Annulla"; the five values whichever way.
    static int ShowForm(const QString& year, QString& idCapitolo, QString& codGest, QString& codCdc, QString& idDest, QString& object);

    budget::TFramCapArt* FramCapArt = nullptr;
    QPushButton *LblCodGest = nullptr, *LblDest = nullptr;
    QLabel *EdtCodGest = nullptr, *EdtDest = nullptr;
    controls::TCVMemo* MemOggetto = nullptr;
    controls::TCVEdit* EdtCdc = nullptr;
    controls::TCVDBLookupCombo* CmbCdc = nullptr;

    void CapitoloChange();
    void LblCodGestClick();
    void LblDestClick();

    QString IdCapitolo, CodGest, IdDest;

protected:
    void retranslateUi() override;

private:
    TFormDlgCapQuiet(TDMQuietanze* data, const QString& year);
    TDMQuietanze* m_data;
};

} // namespace corvan::revenue
