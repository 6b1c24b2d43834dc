#pragma once
// The quota chapters of many loans at once. TFormCapImpMutui assigns, for a year and the loans chosen,
// the chapter, commitment, cost centre and destination of use of the capital and of the interest
// quota, or removes them; TFormDlgDuplCapMutui carries a year's links into the next year or removes
// the next year's links, under the lock of the loan table.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace corvan::controls {
class TCVDBDateTime;
class TCVEdit;
}

namespace corvan::loans {

class TQuotaPickers;

class TFormCapImpMutui : public QDialog {
    Q_OBJECT
public:
    explicit TFormCapImpMutui(QWidget* parent = nullptr);

    static void ShowForm(QWidget* parent = nullptr);
    void Open();
    // "Assegna/Cancella"; false when nothing was done or a loan was refused.
    bool Assegna();
    void SelezionaTutti(bool on);
    QStringList Chosen() const;
    // The eight parts of one call, flag and value in turn (the order of fnMUMandMutuiAssegnaCI).
    QStringList Parts() const;

    QComboBox* CBEserFlt = nullptr;
    QTreeWidget* DBGridCap = nullptr;
    QPushButton *BtnSelTutti = nullptr, *BtnAssegna = nullptr, *BtnChiudi = nullptr;
    // per quota (0 capital, 1 interest) and line (chapter, commitment, cost centre, destination)
    controls::TCVEdit* Value[2][4] = {};
    QCheckBox* Assign[2][4] = {};
    QCheckBox* Remove[2][4] = {};
    QLabel* Lkp[2][4] = {}; // the clickable labels of the lines
    QLabel* Shown[2][4] = {}; // what the lines' values are: chapter, commitment, centre, destination
    QString IdDest[2];        // the destination (IDDEST) of the destination of use kept for a quota
    TQuotaPickers* Pickers = nullptr;

    // The look-ups of quota q (0 capital, 1 interest), over the year chosen.
    void ScegliCapitolo(int q);
    void ScegliImpegno(int q);
    void ScegliCdc(int q);
    void ScegliDest(int q);

protected:
    void retranslateUi();

private:
    void yearChanged();
    // After a chapter or commitment of quota q changed: its labels, its look-ups, no destination.
    void quotaChanged(int q, int line);
    int year() const;
};

class TFormDlgDuplCapMutui : public QDialog {
    Q_OBJECT
public:
    explicit TFormDlgDuplCapMutui(QWidget* parent = nullptr);
    static void ShowForm(QWidget* parent = nullptr);
    void Open();
    // "Duplica"; true (and the dialog closed) when the links were carried or removed.
    bool Duplica();

    QComboBox* CBEser = nullptr;
    QRadioButton *RBRiporta = nullptr, *RBCancella = nullptr;
    QPushButton *BtnDuplica = nullptr, *BtnAnnulla = nullptr;

protected:
    void retranslateUi();
};

// TFormDlgDuplCdcZorakMutui: from a due date on, the instalments take the breakdown over the sibling
// product's centres of the loan's last instalment before it, under the lock of the loan table.
class TFormDlgDuplCdcZorakMutui : public QDialog {
    Q_OBJECT
public:
    explicit TFormDlgDuplCdcZorakMutui(QWidget* parent = nullptr);
    static void ShowForm(QWidget* parent = nullptr);
    // "Duplica"; true (and the dialog closed) when the breakdowns were carried.
    bool Duplica();

    controls::TCVDBDateTime* EdtDataScad = nullptr;
    QPushButton *BtnDuplica = nullptr, *BtnAnnulla = nullptr;

protected:
    void retranslateUi();
};

} // namespace corvan::loans
