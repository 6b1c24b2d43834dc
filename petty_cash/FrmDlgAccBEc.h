#pragma once
// TFormDlgAccBEc: the choice of an assessment. Kind "B" (revenue voucher lines) lists the assessments
// of the petty-cash data module with what their details and voucher lines leave of them; kind "R"
// (the revenue form's change of assessment of a collection order) its own query over the assessment
// list; kind "Q" (a receipt of the treasurer) the receipts module's query. The six search edits narrow
// the list by bound values (year, number, chapter, article, act number, responsibility centre); the
// list's own condition is put back when the dialog closes, whatever the answer.

#include <QCoreApplication>
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class QPushButton;

namespace corvan {
class TCVOraDataSet;
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVEdit;
class TCVwwDBGrid;
}
}

namespace corvan::petty_cash {

// What the chosen assessment gives back.
struct ChosenAssessment {
    QString idAcc, numAcc, eser, dtaAcc, impIni, desEstesa, cap, art, idCapitolo;
};

class TFormDlgAccBEc : public QDialog {
    Q_OBJECT
public:
    // Kinds "B" and "R": with 1 the chosen row in `chosen` (left as it was otherwise).
    // `year`, when given, is the search's year the picker opens on.
    static int ShowForm(ChosenAssessment& chosen, const QString& kind, const QString& year = QString());
    // The same, the id alone.
    static int ShowForm(QString& idAcc, const QString& kind);
    // Kind "Q": the assessments of `assessments`; with 1 the chosen one's IDACC, NUMACC, IDCAPITOLO,
    // ART, CAP, DESESTESA, IMPINI, DTAACC and ESER, and the query left on it.
    static int ShowForm(TCVOraQuery* assessments, QString& idAcc, QString& numAcc, const QString& kind, QString& idCapitolo, QString& art,
                        QString& cap, QString& desEstesa, QString& impIni, QString& dtaAcc, QString& eser);

    // Tests run the picker through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormDlgAccBEc&)>;
    static Driver SetDriver(Driver driver);

    controls::TCVwwDBGrid* GridAccertamenti = nullptr;
    controls::TCVEdit *EdtEserAcc = nullptr, *EdtNumAcc = nullptr, *EdtCapAccBec = nullptr, *EdtArtAccBec = nullptr, *EdtNumAtto = nullptr,
                      *EdtNumCDR = nullptr;
    QPushButton *BtnConferma = nullptr, *BtnAnnulla = nullptr, *BtnLookUp = nullptr;
    TCVOraDataSet* Assessments() const { return m_assessments; }

    // The search edits' condition, with its values bound (CostruisciFiltro).
    void CostruisciFiltro();

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    TFormDlgAccBEc(TCVOraDataSet* assessments, bool search);
    static int Run(TFormDlgAccBEc& form);

    TCVOraDataSet* m_assessments;
    TDataSource* m_source = nullptr;
    QString m_savedFilter;
};

} // namespace corvan::petty_cash
