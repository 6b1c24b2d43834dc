#pragma once
// TFormExpTracIVA ("Spesometro"): in mode "GENERA" the generation of a year's customers and suppliers
// list from its invoices; in mode "EXPORT" the list written to "ElencoClientiFornitori<year>.ECF".
// The lines are staged on the server for the session and deleted when the dialog closes.

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;

namespace corvan {
class TCVOraQuery;
}

namespace corvan::invoices {

class TFormExpTracIVA : public QDialog {
    Q_OBJECT
public:
    explicit TFormExpTracIVA(const QString& mode, QWidget* parent = nullptr);
    ~TFormExpTracIVA() override;

    // Shows the dialog modally in the mode and frees it; true when it closed with OK.
    static bool ShowForm(const QString& mode);
    void Open();

    const QString& Mode() const { return m_mode; }
    bool Conferma();
    bool GeneraElenco();
    bool PreparaTracciato();
    bool CancellaTracciati();
    bool ScriviFile(const QString& path);

    QLabel* LblTitolo = nullptr;
    QComboBox* DBEser = nullptr;
    QPushButton *BtnAnnulla = nullptr, *BtnConferma = nullptr;
    TCVOraQuery *CTEserTrac = nullptr, *CTTracciati = nullptr;

protected:
    void done(int result) override;

private:
    void retranslateUi();

    QString m_mode;
    bool m_closed = false;
};

// Writes the lines, each followed by CR LF, in Windows-1252; asks before replacing an existing file
// (`question` with the file's name in place of %1, Si and No). A write error is shown with the path
// and the reason. True when the file was written.
bool WriteLinesFile(QWidget* form, const QString& caption, const QString& path, const QStringList& lines, const QString& question);

} // namespace corvan::invoices
