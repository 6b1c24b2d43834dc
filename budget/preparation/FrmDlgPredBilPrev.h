#pragma once
// TFormDlgPredBilPrev "Programmi Endofunzionali": replaces the programmes of a multi-year year with
// the twelve endofunctional programmes, on the server.

#include <QDialog>

class QLabel;
class QPushButton;

namespace corvan {
class TCVOraQuery;
class TDataSource;
namespace controls {
class TCVDBLookupCombo;
class TCVStatusBar;
}
}

namespace corvan::budget {

class TFormDlgPredBilPrev : public QDialog {
    Q_OBJECT
public:
    explicit TFormDlgPredBilPrev(QWidget* parent = nullptr);
    ~TFormDlgPredBilPrev() override;

    static void ShowForm(QWidget* parent = nullptr);

    // Asks, then has the server create the programmes of the year chosen; false when not done.
    bool GeneraProgrammi();

    // The years after the approved one: three, five for a body under special statute.
    TCVOraQuery* CFAnni = nullptr;
    controls::TCVDBLookupCombo* EdtAnno = nullptr;
    QPushButton *BtnConferma = nullptr, *BtnEsci = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    TDataSource* m_dsAnni = nullptr;
    QLabel* m_warning = nullptr;
};

} // namespace corvan::budget
