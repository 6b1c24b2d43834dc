#pragma once
// TFormGeneraTraccOrdinativi ("Generazione  Tracciato"): the generation of an electronic order flow
// of payment orders or collection orders. The server calculates which orders of the year enter the
// flow (by a range of lists or of order numbers), the user leaves some out, the server generates the
// flow and stages its lines, the lines are written to the file and only then is the flow recorded.

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QEvent;
class QGroupBox;
class QLabel;
class QPushButton;

namespace corvan {
class TDataSource;
namespace controls {
class TCVDBTreeView;
class TCVEdit;
class TCVMemo;
class TCVRadioGroup;
class TCVStatusBar;
}
}

namespace corvan::treasury {

class TDMOrdinativi;

class TFormGeneraTraccOrdinativi : public QDialog {
    Q_OBJECT
public:
    explicit TFormGeneraTraccOrdinativi(TDMOrdinativi* data, QWidget* parent = nullptr);
    ~TFormGeneraTraccOrdinativi() override;

    // kind 1 payment orders, 0 collection orders; the register's data module must be open. True when
    // a flow was generated, its year in `year`.
    static bool ShowForm(int kind, QString* year = nullptr);
    // Tests run the dialog through a driver in place of the modal loop; returns the previous one.
    using Driver = std::function<int(TFormGeneraTraccOrdinativi&)>;
    static Driver SetDriver(Driver driver);
    // The time that stamps a file's name in the flows' folder (the clock by default).
    using Clock = std::function<QDateTime()>;
    static Clock SetClock(Clock clock);

    // The name of the file of a flow of the kind ("M" or "R"): in the folder of option MIPATHABS the
    // prefix, the working date and the time ("Mandati2010_02_01_14532517.txt"), else the name the save
    // dialog gives, proposing "Mandati2010_02_01.txt". False when no name is available (a folder that
    // does not exist has been said; a cancelled dialog says nothing).
    static bool ComponiNomeTracciato(const QString& kindLetter, QString& fileName);
    // The base name: the kind's prefix and the working date as year_month_day.
    static QString NomeBaseTracciato(const QString& kindLetter, const QString& workDate);

    void ImpostaTipo(int kind);
    void ImpostaTipologie();
    int Tipo() const { return m_kind; }
    QString KindLetter() const;

    void EdtAnnoExit();
    void ChkDistinteClick();
    void ChkOrdinativiClick();
    void LblDaNumClick();
    void LblANumClick();
    void LblDaClick();
    void LblAClick();
    bool BtnCalcolaClick();
    bool BtnGeneraClick();
    void BtnAnnullaClick();
    void BtnEsciClick();

    bool Calculated() const { return m_calculated; }
    bool Generated() const { return m_generated; }
    QString FlowId() const { return m_flowId; }
    QString ResultYear() const { return m_resultYear; }
    // The keys of the orders selected in the tree, sorted: left out of the flow.
    QStringList Excluded() const;

    void done(int result) override;
    void reject() override;

    QGroupBox *GbAnno = nullptr, *GbDistinte = nullptr, *GbOrdinativi = nullptr;
    controls::TCVEdit* EdtAnno = nullptr;
    QCheckBox *ChkDistinte = nullptr, *ChkOrdinativi = nullptr;
    controls::TCVEdit *EdtDaNum = nullptr, *EdtANum = nullptr; // lists
    QPushButton *LblDaNum = nullptr, *LblANum = nullptr;
    controls::TCVEdit *EdtDa = nullptr, *EdtA = nullptr; // orders
    QPushButton *LblDa = nullptr, *LblA = nullptr;
    QLabel *LblDesDa = nullptr, *LblDesA = nullptr;
    controls::TCVRadioGroup* RGTipologia = nullptr;
    controls::TCVMemo* MemInfTes = nullptr;
    QPushButton *BtnCalcola = nullptr, *BtnGenera = nullptr, *BtnAnnulla = nullptr, *BtnEsci = nullptr;
    QLabel* LblHint = nullptr;
    controls::TCVDBTreeView* DBTreeOrdini = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    void retranslateUi();
    void changeEvent(QEvent* event) override;

private:
    void buildUi();
    void AggiornaControlli();
    void CaricaOrdini();
    void filterYear();
    void lookUpList(bool first);
    void lookUpOrder(bool first);
    // The pending calculation given up on the server; true when nothing is left pending.
    bool AnnullaCalcolo();
    void cleanUp();

    TDMOrdinativi* m_data = nullptr;
    int m_kind = 1;
    bool m_calculated = false;
    bool m_generated = false;
    // a generated flow whose file has not been written yet
    bool m_awaitingFile = false;
    bool m_cleaned = false;
    QString m_flowId, m_resultYear, m_lastYear;
};

} // namespace corvan::treasury
