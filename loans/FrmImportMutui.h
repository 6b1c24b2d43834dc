#pragma once
// TFormImportMutui: reads a lender's instalment file for a chosen lending body, shows its lines, checks
// the whole file and only then hands its lines to the database, which writes them all or none; the
// three loan tables are held meanwhile and released on every path.

#include <QDialog>
#include <QStringList>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace corvan::controls {
class TCVDBLookupCombo;
class TCVStatusBar;
}

namespace corvan::loans {

class TDMMutui;

class TFormImportMutui : public QDialog {
    Q_OBJECT
public:
    explicit TFormImportMutui(TDMMutui* dm, QWidget* parent = nullptr);
    ~TFormImportMutui() override;

    static void ShowForm();
    void Open();
    // "Importa"; false when nothing was imported.
    bool Importa();
    void ScegliFile();

    controls::TCVDBLookupCombo* CBEnteMutuante = nullptr;
    QLineEdit* EdtFileName = nullptr;
    QPushButton* BtnFile = nullptr;
    QPushButton* BtnImporta = nullptr;
    QTableWidget* GridImport = nullptr;
    controls::TCVStatusBar* StatusBar = nullptr;

protected:
    void retranslateUi();

private:
    bool send(const std::vector<QStringList>& records, const QString& lender);
    TDMMutui* m_dm;
};

} // namespace corvan::loans
