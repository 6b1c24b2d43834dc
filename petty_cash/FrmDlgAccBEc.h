#pragma once
// TFormDlgAccBEc: the picker of the assessments available to a collection order ("R"), a petty-cash
// voucher, or a receipt of the treasurer ("Q"). The petty-cash subsystem is not built yet: for its
// own kinds the picker says so and chooses none. Kind "Q" lists the assessments of the receipts
// module's query (its server-side filter lifted while the picker is open and put back afterwards)
// and leaves the query on the row chosen.

#include <QCoreApplication>
#include <QDialog>
#include <QString>
#include <functional>

class QPushButton;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVwwDBGrid;
}
}

namespace corvan::petty_cash {

class TFormDlgAccBEc : public QDialog {
    Q_OBJECT
public:
    // With 1: the chosen assessment's id in `idAcc`.
    static int ShowForm(QString& idAcc, const QString& kind);
    // Kind "Q": the assessments of `assessments`; with 1 the chosen one's IDACC, NUMACC, IDCAPITOLO,
    // ART, CAP, DESESTESA, IMPINI, DTAACC and ESER.
    static int ShowForm(TCVOraQuery* assessments, QString& idAcc, QString& numAcc, const QString& kind, QString& idCapitolo, QString& art,
                        QString& cap, QString& desEstesa, QString& impIni, QString& dtaAcc, QString& eser);

    // Tests run the picker through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormDlgAccBEc&)>;
    static Driver SetDriver(Driver driver);

    controls::TCVwwDBGrid* GridAccertamenti = nullptr;
    QPushButton *BtnConferma = nullptr, *BtnAnnulla = nullptr;
    TCVOraQuery* Assessments() const { return m_assessments; }

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    explicit TFormDlgAccBEc(TCVOraQuery* assessments);
    TCVOraQuery* m_assessments;
    TDataSource* m_source = nullptr;
};

} // namespace corvan::petty_cash
