#pragma once
// TFormDlgRicImpAcc: the search of a commitment ("I") or an assessment ("A") of one year, for the
// payroll movement dialog. The search edits narrow the list at once; what they hold reaches the
// query as bound numbers.

#include <QDialog>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVEdit;
class TCVwwDBGrid;
}
}

namespace corvan::treasury {

class TFormDlgRicImpAcc : public QDialog {
    Q_OBJECT
public:
    // With 1, `id` is the IDMOV of the row current when the window closed; otherwise it is left alone.
    static int ShowForm(const QString& kind, const QString& year, QString& id, QWidget* parent = nullptr);

    using Driver = std::function<int(TFormDlgRicImpAcc&)>;
    static Driver SetDriver(Driver driver);

    TFormDlgRicImpAcc(const QString& kind, const QString& year, QWidget* parent = nullptr);

    // The server-side condition of the search edits (text with ":NAME" values) and its values.
    void CondizioneRicerca();
    void NuovaRicerca();
    QString CurrentId() const;

    QGroupBox* GbRicerca = nullptr;
    controls::TCVEdit *EdtEser = nullptr, *EdtNumero = nullptr, *EdtCap = nullptr, *EdtArt = nullptr, *EdtNumAtto = nullptr,
                      *EdtNumCdr = nullptr;
    controls::TCVwwDBGrid* DBGrid = nullptr;
    QPushButton *BtnNuovaRicerca = nullptr, *BtnConferma = nullptr, *BtnAbbandona = nullptr, *BtnEsci = nullptr;
    TCVOraQuery* CFMovimenti = nullptr;
    TDataSource* DSMovimenti = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    bool m_revenue;
    QString m_year;
    bool m_clearing = false;
};

} // namespace corvan::treasury
